/*
 * Holds a node of the scene tree: it owns its components, while its embedded transform links it to
 * parent and children. Both ways of adding a component end in attach, which takes ownership and
 * tells the world. Lookups go through componentCast and walk the component list, then the
 * transform's children or the chain of parents. The pointers they return are borrowed and last
 * only as long as the component does.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class World;
// Declared ahead because the templates below call them, while Component.h itself includes this
// header and defines them later.
template <class T>
T* componentCast(Component* c);
template <class T>
void stampComponentType(Component& c);

// A scene object: name, tag, active flag, transform and components.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    // Defined in the source file, where Component is a complete type; destroying the owning
    // pointers in m_components needs that.
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Runs awake/onEnable or onDisable on the subtree whose state changes.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    World& world() const { return *m_world; }
    GameObject* parentObject() const;

    // Adds a component; on an object active in the hierarchy it wakes at once.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Must come before attach, which treats id 0 as an unknown type and would then register it
        // without its exact hooks.
        stampComponentType<T>(*c);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // For a component built elsewhere: if it carries no stamp, attach finds its id from the
    // runtime type.
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    template <class T>
    T* getComponent() const {
        // Components are tried in the order they were added and the first match wins; asking for a
        // base type also finds a derived one.
        for (auto& c : m_components)
            if (auto* t = componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, so nothing below it is looked
        // at.
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : m_transform.children())
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        // The search starts at this object itself and, unlike the child lookups, ignores whether
        // objects are active.
        for (const GameObject* o = this; o; o = o->parentObject())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Adding a component may reallocate this vector, so don't hold an iterator into it across such
    // a call.
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    Ref<GameObject> ref() { return Ref<GameObject>(this); }
    bool isPendingDestroy() const { return m_pendingDestroy; }
    // Slash-separated names from the scene root, for messages.
    std::string path() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;

    Component* attach(std::unique_ptr<Component> c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // One result vector is passed down the recursion, so matches come out parent before child
        // without merging a list per level.
        if (!includeInactive && !m_activeInHierarchy) return;
        for (auto& c : m_components)
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        for (auto& ch : m_transform.children()) ch->collectInChildren<T>(out, includeInactive);
    }

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false; // set when placed under an active parent
    bool m_pendingDestroy = false;
    bool m_isSceneRoot = false;       // the hidden holder of a scene's roots
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace engine
