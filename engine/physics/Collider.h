#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;
template <class T>
class TypeBuilder;

// Base of the box, sphere and capsule colliders. An enabled collider on an
// object active in the hierarchy takes part in the contact step; a trigger
// only reports overlaps (onTriggerEnter), two solid colliders report a solid
// contact (onCollisionEnter). Contacts are reported, never resolved: nothing
// is pushed apart.
class Collider : public Component {
public:
    ~Collider() override;

    // Switchable at any time; an overlap that changes kind counts as a new one.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    Vec3 center{0.0f};

    virtual ShapeKind shapeKind() const = 0;
    // The shape's own numbers (size, or radius, height and axis): with the
    // centre and the pose they decide whether the shape must be rebuilt.
    virtual Vec4 dimensions() const = 0;
    // The shape in the world as the transforms stand now. Kept until a
    // transform up the chain, the centre or the shape's numbers change, so
    // asking again in one frame (queries, a bot looking ahead) is cheap.
    const WorldShape& worldShape() const;
    // Built from a world pose (position, rotation, scale of the object).
    virtual WorldShape shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const = 0;

    Bounds bounds() const {
        worldShape();
        return m_cachedBounds;
    }
    // The point of this collider nearest to a world point (the point itself
    // when it lies inside).
    Vec3 closestPoint(const Vec3& worldPoint) const { return worldShape().closestPoint(worldPoint); }
    bool containsPoint(const Vec3& worldPoint) const { return worldShape().contains(worldPoint); }
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance) const;
    // The body this collider moves with: on its own object or the nearest parent.
    Rigidbody* attachedRigidbody() const;

    static void describe(TypeBuilder<Collider>& t);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    static constexpr uint32_t kNoProxy = 0xffffffffu;
    PhysicsSystem* m_system = nullptr;
    uint32_t m_proxy = kNoProxy;
    mutable WorldShape m_cachedShape;
    mutable Bounds m_cachedBounds;
    mutable uint64_t m_cachedAt = 0;   // the transforms' pose counter when built; 0: never
    mutable uint64_t m_checkedAt = 0;  // ... when last found current
    mutable Vec3 m_cachedCenter{0.0f};
    mutable Vec4 m_cachedDimensions{0.0f};
};

} // namespace engine
