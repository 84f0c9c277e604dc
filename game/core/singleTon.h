#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

// Base of a component that exists once. The first one created is the
// instance; later ones destroy their own object. `Instance()` finds one in
// the scene, or makes one on a new object, when none is registered yet.
template <class T>
class singleTon : public engine::Component {
public:
    bool dontDestroy = false;

    static inline engine::InstanceSlot<T> m_instance{engine::ClaimStep::WhenCreated, engine::Duplicate::RemoveSelf};

    static T* Instance() {
        if (T* live = m_instance.get()) return live;
        engine::World* world = engine::World::current();
        if (!world) return nullptr;
        if (T* found = world->findObjectOfType<T>(true)) {
            m_instance = found;
            return found;
        }
        engine::GameObject* o = world->createObject(T::kTypeName);
        m_instance = o->addComponent<T>();
        return m_instance.get();
    }

    // Whether this component is the registered one (a duplicate is not).
    bool isInstance() const { return m_instance.get() == static_cast<const T*>(this); }

    // Claimed when created; a duplicate removes itself and takes no further step.
    void awake() override {
        engine::claimInstance(m_instance, static_cast<T*>(this),
                              dontDestroy ? engine::Lifetime::AcrossScenes : engine::Lifetime::Scene);
    }

    static void describeBase(engine::TypeBuilder<T>& t) { t.field("dontDestroy", static_cast<bool T::*>(&singleTon::dontDestroy)); }
};
