/*
 * Hooks a collider into the world's PhysicsSystem while it is enabled and caches its world shape
 * and bounds. A request compares pose stamps, centre and dimensions with those of the last build
 * and composes the parent chain again only when one differs. The physics step uses the same
 * rebuild, but hands in a parent pose shared among siblings.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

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

// Folds the pose upwards to the root: each ancestor scales, rotates and then shifts what was
// gathered below it. A local x of 3 under an unrotated root at x 10 with scale 2 ends at 10 + 2 *
// 3 = 16.
Collider::Pose Collider::chainPose(const Transform& t) {
    Pose pose;
    pose.position = t.localPosition();
    pose.rotation = t.localRotation();
    pose.scale = t.localScale();
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        pose.position = a->localPosition() + a->localRotation() * (a->localScale() * pose.position);
        pose.rotation = a->localRotation() * pose.rotation;
        pose.scale = a->localScale() * pose.scale;
    }
    return pose;
}

void Collider::rebuild(const Pose& parentPose, uint64_t now, const Vec4& dims) const {
    const Transform& t = transform();
    const Vec3 position = parentPose.position + parentPose.rotation * (parentPose.scale * t.localPosition());
    const Quat rotation = parentPose.rotation * t.localRotation();
    const Vec3 scale = parentPose.scale * t.localScale();
    m_shape = shapeAt(position, rotation, scale);
    m_bounds = m_shape.bounds();
    m_builtAt = m_checkedAt = now;
    m_builtCenter = center;
    m_builtDimensions = dims;
    ++m_builds;
}

const WorldShape& Collider::worldShape() const {
    const Transform& t = transform();
    const uint64_t now = Transform::poseCounter();
    const Vec4 dims = dimensions();
    // No transform anywhere changed since the last look: no walk up the chain.
    if (m_builds != 0 && now == m_checkedAt && center == m_builtCenter && dims == m_builtDimensions) return m_shape;
    uint64_t newest = 0;
    for (const Transform* a = &t; a; a = a->parent()) newest = std::max(newest, a->poseStamp());
    if (!stale(newest, dims)) {
        // Something outside this chain moved. Noting the counter lets the next call return early
        // without the walk.
        m_checkedAt = now;
        return m_shape;
    }
    const Transform* parent = t.parent();
    rebuild(parent ? chainPose(*parent) : Pose{}, now, dims);
    return m_shape;
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance) const {
    const float len = glm::length(direction);
    // A zero direction cannot be normalised, so it counts as a miss.
    if (len <= 0) return false;
    Vec3 normal;
    return worldShape().raycast(origin, direction / len, maxDistance, distance, normal);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

} // namespace engine
