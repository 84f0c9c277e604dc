/*
 * Keeps a body on the world's PhysicsSystem list while it is enabled, and takes it off on disable
 * or destruction if m_system is still set. Sleeping zeroes the velocity, so waking clears the flag
 * but does not bring the old motion back.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/content/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (m_system) m_system->removeBody(*this);
}

void Rigidbody::sleep() {
    m_sleeping = true;
    velocity = Vec3(0.0f);
}

void Rigidbody::wakeUp() { m_sleeping = false; }

void Rigidbody::onEnable() { world().system<PhysicsSystem>().addBody(*this); }

void Rigidbody::onDisable() {
    if (m_system) m_system->removeBody(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("velocity", &Rigidbody::velocity);
    t.op("sleep", &Rigidbody::sleep);
    t.op("wakeUp", &Rigidbody::wakeUp);
}

} // namespace engine
