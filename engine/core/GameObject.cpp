/*
 * Ties a game object's teardown, activation and components to its world. Both setActive and attach
 * update the object's own fields first and then hand over to the world, which may run lifecycle
 * callbacks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() {
    // Children first, so nothing below outlives its parent's storage.
    m_transform.m_children.clear();
    // Cleared while the object is still whole, because ~Component reaches the world through it.
    m_components.clear();
    Transform::structureChanged();
}

GameObject* GameObject::parentObject() const {
    Transform* p = m_transform.parent();
    return p ? &p->gameObject() : nullptr;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active || m_isSceneRoot) return;
    m_activeSelf = active;
    const Transform* p = m_transform.m_parent;
    // An object without a parent counts as being under an active one.
    const bool parentActive = !p || p->m_owner->m_activeInHierarchy;
    m_world->setActiveInHierarchy(this, parentActive);
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_gameObject = this;
    if (raw->m_typeId == 0) {
        // Built elsewhere: known by its concrete type from now on.
        raw->m_typeId = detail::componentTypeId(typeid(*raw), kAllHooks, false);
        // This is every hook unless the exact type was registered earlier, in which case its
        // precise mask is used.
        raw->m_hooks = detail::componentTypeHooks(raw->m_typeId);
    }
    m_components.push_back(std::move(c));
    Transform::structureChanged();
    m_world->componentAttached(raw);
    return raw;
}

std::string GameObject::path() const {
    std::string p = m_name;
    for (const GameObject* o = parentObject(); o; o = o->parentObject()) p = o->m_name + "/" + p;
    return p;
}

} // namespace engine
