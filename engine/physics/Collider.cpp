/*
 * Ties a collider's enabled time to its place in the PhysicsSystem and caches its world shape.
 * Queries go through worldShape, which rebuilds only when the pose, centre or dimensions differ
 * from those last used.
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

const WorldShape& Collider::worldShape() const {
    const Transform& t = transform();
    const uint64_t now = Transform::poseCounter();
    const Vec4 dims = dimensions();
    if (m_cachedAt != 0 && center == m_cachedCenter && dims == m_cachedDimensions) {
        // No transform anywhere changed since the last look: no walk up the chain.
        if (now == m_checkedAt) return m_cachedShape;
        // A moved parent moves this collider too, so the newest stamp in the chain decides. With a
        // shape built at 10, a counter of 15 and a newest stamp of 8, the shape is kept and 15 is
        // noted for the quick test above.
        uint64_t newest = 0;
        for (const Transform* a = &t; a; a = a->parent()) newest = std::max(newest, a->poseStamp());
        if (newest <= m_cachedAt) {
            m_checkedAt = now;
            return m_cachedShape;
        }
    }
    m_cachedShape = shapeAt(t.position(), t.rotation(), t.lossyScale());
    // Rebuilt together with the shape, since bounds() calls worldShape and then reads this.
    m_cachedBounds = m_cachedShape.bounds();
    m_cachedAt = m_checkedAt = now;
    m_cachedCenter = center;
    m_cachedDimensions = dims;
    return m_cachedShape;
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance) const {
    // Normalising keeps distances in world units whatever the direction's length; a zero direction
    // hits nothing.
    const float len = glm::length(direction);
    if (len <= 0) return false;
    Vec3 normal;
    return worldShape().raycast(origin, direction / len, maxDistance, distance, normal);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

} // namespace engine
