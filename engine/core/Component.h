#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class World;

// The per-frame hooks a component type overrides; the world lists a
// component for a phase only when its type has that phase's hook.
enum ComponentHooks : uint8_t {
    kHookStart = 1,
    kHookFixedUpdate = 2,
    kHookUpdate = 4,
    kHookLateUpdate = 8,
    kAllHooks = 15,
};

// One behaviour on a game object. The world calls the lifecycle in this
// order: awake (once, when the object is first active in the hierarchy),
// onEnable (each activation), start (once, before the first update),
// update / fixedUpdate / lateUpdate, onDisable (each deactivation),
// onDestroy (once, for a component that woke).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationFocus(bool focused) {}
    virtual void onApplicationQuit() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onCollisionEnter(Collider& other) {}

    // Name of the concrete type, for messages (the registry's name when known).
    virtual std::string typeName() const;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const { return m_gameObject->transform(); }
    World& world() const { return m_gameObject->world(); }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_enabled && m_gameObject && m_gameObject->activeInHierarchy(); }
    bool isAwake() const { return m_awoken; }
    bool isStarted() const { return m_started; }
    // Dense id of the concrete type (0 until attached) and the hooks it has.
    uint32_t typeId() const { return m_typeId; }
    uint8_t hooks() const { return m_hooks; }

    template <class T>
    T* getComponent() const { return m_gameObject->getComponent<T>(); }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return m_gameObject->getComponentInChildren<T>(includeInactive);
    }

    // Delayed and repeating calls by name. They keep running while the object
    // is inactive and stop when cancelled or when this component is destroyed.
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invokeRepeating(std::string name, double delay, double interval, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Starts a timed sequence; it runs at once up to its first wait. It stops
    // when the object is deactivated or destroyed. Returns an id for stopCoroutine.
    uint64_t startCoroutine(Routine routine);
    void stopCoroutine(uint64_t id);
    void stopAllCoroutines();

    // End-of-frame destruction of an object or of this component.
    void destroy(GameObject* object, double delay = 0.0);
    void destroySelf();

private:
    friend class GameObject;
    friend class World;
    template <class T>
    friend void stampComponentType(Component& c);

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false; // onEnable ran and onDisable is owed
    bool m_destroyed = false;
    bool m_pendingDestroy = false;
    int m_routineCount = 0;
    size_t m_worldIndex = 0;
    uint32_t m_typeId = 0;
    uint8_t m_hooks = kAllHooks;
    uint8_t m_listed = 0; // the phase lists of the world that hold this component
};

namespace detail {
// The id of a component type; `hooks` is exact when `known`, else every hook
// is assumed (a type seen only through a base pointer).
uint32_t componentTypeId(const std::type_info& type, uint8_t hooks, bool known);
uint8_t componentTypeHooks(uint32_t id);

// Whether T (or a base between it and Component) overrides a hook. An
// override out of reach (private) counts as one.
#define BR_OVERRIDES(hook)                                                                      \
    template <class T>                                                                          \
    constexpr bool overrides_##hook() {                                                         \
        if constexpr (requires { &T::hook; })                                                   \
            return !std::is_same_v<decltype(&T::hook), void (Component::*)()>;                  \
        else                                                                                    \
            return true;                                                                        \
    }
BR_OVERRIDES(start)
BR_OVERRIDES(fixedUpdate)
BR_OVERRIDES(update)
BR_OVERRIDES(lateUpdate)
#undef BR_OVERRIDES

template <class T>
constexpr uint8_t hooksOf() {
    return (overrides_start<T>() ? kHookStart : 0) | (overrides_fixedUpdate<T>() ? kHookFixedUpdate : 0) |
           (overrides_update<T>() ? kHookUpdate : 0) | (overrides_lateUpdate<T>() ? kHookLateUpdate : 0);
}

template <class T>
uint32_t componentTypeIdOf() {
    static const uint32_t id = componentTypeId(typeid(T), hooksOf<T>(), true);
    return id;
}

// Whether components of type id `id` are Us, learnt once per pair: 0 not
// yet known, 1 yes, 2 no. The world runs on the main thread only.
template <class U>
inline std::vector<uint8_t> castVerdicts;
uint8_t& castVerdict(std::vector<uint8_t>& verdicts, uint32_t id);
template <class U>
U* learnCast(Component* c) {
    U* u = dynamic_cast<U*>(c);
    castVerdict(castVerdicts<U>, c->typeId()) = u ? 1 : 2;
    return u;
}
} // namespace detail

// Marks a component built as exactly T with T's id and hooks.
template <class T>
void stampComponentType(Component& c) {
    c.m_typeId = detail::componentTypeIdOf<T>();
    c.m_hooks = detail::hooksOf<T>();
}

// dynamic_cast for components, answered from a table by concrete type after
// the first time (per-frame lookups are common).
template <class T>
T* componentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, U> && requires(Component* p) { static_cast<U*>(p); }) {
        if (!c) return nullptr;
        const uint32_t id = c->typeId();
        const auto& verdicts = detail::castVerdicts<U>;
        if (id != 0 && id < verdicts.size() && verdicts[id] != 0) return verdicts[id] == 1 ? static_cast<U*>(c) : nullptr;
        return id == 0 ? dynamic_cast<U*>(c) : detail::learnCast<U>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
template <class T>
const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

} // namespace engine
