/*
 * Keeps the table of component types and runs their operations by name. addType stores each entry
 * once and indexes it by registration order, name and C++ type; the find functions read those
 * indexes and give null on a miss. call() goes from a component to its entry, then to the
 * operation, and runs it through the world's guarded().
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ComponentType::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::addType(ComponentType t) {
    // Registering twice (tests set up more than once) replaces the entry in place.
    if (auto it = m_byName.find(t.name); it != m_byName.end()) {
        auto* existing = const_cast<ComponentType*>(it->second);
        // The old type key has to go before the move overwrites existing->type, since the new
        // entry may describe another C++ type. The entry's address and name stay the same, so
        // m_byName and m_ordered remain right.
        m_byType.erase(std::type_index(*existing->type));
        *existing = std::move(t);
        m_byType[std::type_index(*existing->type)] = existing;
        return;
    }
    // Each entry has its own heap allocation, so pointers to it survive growth of m_types.
    auto owned = std::make_unique<ComponentType>(std::move(t));
    const ComponentType* raw = owned.get();
    m_types.push_back(std::move(owned));
    m_ordered.push_back(raw);
    m_byName[raw->name] = raw;
    m_byType[std::type_index(*raw->type)] = raw;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::findFor(const Component& c) const {
    // typeid on the reference gives the dynamic type: a class derived from a registered one is not
    // found through its base.
    auto it = m_byType.find(std::type_index(typeid(c)));
    return it == m_byType.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::findByType(const std::type_info& type) const {
    auto it = m_byType.find(std::type_index(type));
    return it == m_byType.end() ? nullptr : it->second;
}

ComponentType* ComponentRegistry::mutableFor(const std::type_info& type) {
    return const_cast<ComponentType*>(findByType(type));
}

bool ComponentRegistry::call(Component& c, std::string_view opName, const OpArg& arg) const {
    const ComponentType* t = findFor(c);
    const OpInfo* op = t ? t->op(opName) : nullptr;
    if (!op) return false;
    // One pointer fits std::function's inline storage: no allocation per call
    // (animation events call operations many times a second).
    struct Call {
        const OpInfo* op;
        Component* c;
        const OpArg* arg;
    } call{op, &c, &arg};
    // Points into this stack frame, so guarded() must run the callable before it returns.
    const Call* p = &call;
    c.world().guarded(&c, "operation", [p] { p->op->call(*p->c, *p->arg); });
    return true;
}

bool ComponentRegistry::callOn(GameObject& o, std::string_view opName, const OpArg& arg) const {
    for (auto& c : o.components())
        if (call(*c, opName, arg)) return true;
    return false;
}

} // namespace engine
