/*
 * Shared base for the physics tests: a world, helpers that fill it with colliders and bodies, and
 * a component that turns contacts into text. Objects made by object() carry a ContactLog that
 * points at the fixture's one log, so lines from all of them land there in order of delivery. A
 * test builds its objects, calls step() and then take(), which hands over the lines and empties
 * the log for the next check.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Collider;
using engine::GameObject;
using engine::Vec3;

// Writes every contact it hears as "<self> trigger|solid <other>" and runs an
// optional reaction.
class ContactLog : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    // Reactions usually capture a test's local variables by reference, so they may run only while
    // that test's body is still running.
    std::function<void(Collider&)> react;

    void onTriggerEnter(Collider& other) override { note("trigger", other); }
    void onCollisionEnter(Collider& other) override { note("solid", other); }

private:
    void note(const char* kind, Collider& other) {
        // The line is written before the reaction runs, so a contact is recorded even when its
        // handler disables or destroys one of the two objects. A null log skips only the writing.
        if (log) log->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
        if (react) react(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::World world;
    std::vector<std::string> log;

    GameObject* object(const std::string& name, Vec3 at, engine::Transform* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        // The position is in world space even when a parent is given.
        o->transform().setPosition(at);
        auto* l = o->addComponent<ContactLog>();
        l->log = &log;
        return o;
    }
    engine::BoxCollider* box(GameObject* o, Vec3 size = Vec3(1), bool trigger = false) {
        // The component joins the object before its fields are set, so a step must not run in
        // between; the other collider helpers work the same way.
        auto* c = o->addComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    engine::SphereCollider* sphere(GameObject* o, float radius = 0.5f, bool trigger = false) {
        auto* c = o->addComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    engine::CapsuleCollider* capsule(GameObject* o, float radius = 0.5f, float height = 2.0f, bool trigger = false) {
        auto* c = o->addComponent<engine::CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->isTrigger = trigger;
        return c;
    }
    engine::Rigidbody* body(GameObject* o) { return o->addComponent<engine::Rigidbody>(); }
    // Valid only for objects made by object(); others have no ContactLog and the result of
    // getComponent is dereferenced unchecked.
    ContactLog& logOf(GameObject* o) { return *o->getComponent<ContactLog>(); }

    // One frame of exactly one fixed step.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.step(engine::World::kFixedDeltaTime);
    }
    std::vector<std::string> take() {
        auto out = std::move(log);
        // A moved-from vector may hold anything, so it is cleared to start the next check from a
        // known empty log.
        log.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

} // namespace physics_test
