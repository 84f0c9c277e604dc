/*
 * Gives each concrete component type a dense id and a mask of its hooks, and forwards a
 * component's timers, coroutines and destruction to its world. Ids and masks live in one
 * process-wide table. The forwarding calls reach the world through m_gameObject, so they need a
 * component that is already attached.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/World.h"

namespace engine {
namespace {
// Facts about types, not state: kept for the life of the process.
struct TypeTable {
    std::unordered_map<std::type_index, uint32_t> ids;
    std::vector<uint8_t> hooks{kAllHooks}; // by id; id 0 is "not stamped"
    std::vector<bool> known{true};
};
TypeTable& typeTable() {
    static TypeTable t;
    return t;
}
} // namespace

uint32_t detail::componentTypeId(const std::type_info& type, uint8_t hooks, bool known) {
    TypeTable& t = typeTable();
    // The table's size is the next id: with only the entry for id 0 present, the first type gets 1
    // and the next 2. A type already listed keeps its id.
    auto [it, fresh] = t.ids.try_emplace(std::type_index(type), static_cast<uint32_t>(t.hooks.size()));
    if (fresh) {
        t.hooks.push_back(known ? hooks : static_cast<uint8_t>(kAllHooks));
        t.known.push_back(known);
    } else if (known && !t.known[it->second]) {
        // The type was first met through a base pointer and given every hook; the exact mask
        // replaces that, and the id stays the same.
        t.hooks[it->second] = hooks;
        t.known[it->second] = true;
    }
    return it->second;
}

uint8_t detail::componentTypeHooks(uint32_t id) {
    const TypeTable& t = typeTable();
    return id < t.hooks.size() ? t.hooks[id] : static_cast<uint8_t>(kAllHooks);
}

uint8_t& detail::castVerdict(std::vector<uint8_t>& verdicts, uint32_t id) {
    // Id 10 grows the table to 16 entries, so rising ids don't resize it each time; the new zeros
    // mean not yet known.
    if (id >= verdicts.size()) verdicts.resize(id + 1 + id / 2, 0);
    return verdicts[id];
}

Component::~Component() {
    Transform::structureChanged();
    // Leaves a hole rather than erasing, which would shift the positions other components hold in
    // m_worldIndex.
    if (m_gameObject) m_gameObject->world().m_components[m_worldIndex] = nullptr, ++m_gameObject->world().m_freedComponents;
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : mangled;
    if (n.rfind("engine::", 0) == 0) n = n.substr(8);
    return n;
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World& w = world();
    // Before awake the flag is all there is (batches build such components).
    if (!m_awoken || m_destroyed || !m_gameObject->activeInHierarchy()) return;
    if (enabled && !m_enableCalled) w.runEnable(this);
    else if (!enabled && m_enableCalled) w.runDisable(this);
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    world().invoke(*this, std::move(name), delay, -1.0, std::move(fn));
}
void Component::invokeRepeating(std::string name, double delay, double interval, std::function<void()> fn) {
    // The one-shot invoke passes -1, so a negative interval is raised to 0 to keep a repeating
    // call distinct from it.
    world().invoke(*this, std::move(name), delay, interval < 0 ? 0 : interval, std::move(fn));
}
void Component::cancelInvoke(std::string_view name) { world().cancelInvoke(*this, name); }
void Component::cancelInvoke() { world().cancelAllInvokes(*this); }
bool Component::isInvoking(std::string_view name) const { return world().isInvoking(*this, name); }

uint64_t Component::startCoroutine(Routine routine) { return world().startCoroutine(*this, std::move(routine)); }
void Component::stopCoroutine(uint64_t id) { world().stopCoroutine(*this, id); }
void Component::stopAllCoroutines() { world().stopCoroutines(*this); }

void Component::destroy(GameObject* object, double delay) { world().destroy(object, delay); }
void Component::destroySelf() { world().destroy(this); }

} // namespace engine
