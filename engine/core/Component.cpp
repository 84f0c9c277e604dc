#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/World.h"

namespace engine {

Component::~Component() {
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
