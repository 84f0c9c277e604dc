#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class World;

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

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false; // onEnable ran and onDisable is owed
    bool m_destroyed = false;
    bool m_pendingDestroy = false;
    int m_routineCount = 0;
    size_t m_worldIndex = 0;
};

} // namespace engine
