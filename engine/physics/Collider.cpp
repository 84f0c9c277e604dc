#include "engine/physics/Collider.h"

#include "engine/content/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (m_system) m_system->removeCollider(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger);
    t.field("center", &Collider::center);
}

void Collider::onEnable() { world().system<PhysicsSystem>().addCollider(*this); }

void Collider::onDisable() {
    if (m_system) m_system->removeCollider(*this);
}

WorldShape Collider::worldShape() const {
    const Transform& t = transform();
    return shapeAt(t.position(), t.rotation(), t.lossyScale());
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance) const {
    const float len = glm::length(direction);
    if (len <= 0) return false;
    Vec3 normal;
    return worldShape().raycast(origin, direction / len, maxDistance, distance, normal);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

} // namespace engine
