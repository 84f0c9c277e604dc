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
    // The shape in the world as the transforms stand now: the collider's one
    // cache of it, which the contact step refreshes too. Kept until a
    // transform up the chain, the centre or the shape's numbers change, so
    // asking again in one frame (queries, a bot looking ahead) is cheap.
    const WorldShape& worldShape() const;
    // Built from a world pose (position, rotation, scale of the object).
    virtual WorldShape shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const = 0;

    Bounds bounds() const {
        worldShape();
        return m_bounds;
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
    // The pose a shape is built from: the parent's world pose composed with
    // the local one, the same arithmetic whoever asks, so the shape has the
    // same bits whether a query or the contact step built it.
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    static Pose chainPose(const Transform& t);
    // Builds the shape under a parent at `parentPose` (identity: a root).
    void rebuild(const Pose& parentPose, uint64_t now, const Vec4& dims) const;
    // Whether the shape built at `m_builtAt` no longer holds for a chain whose
    // newest stamp is `stamp`, or because the centre or the numbers changed.
    bool stale(uint64_t stamp, const Vec4& dims) const {
        return m_builds == 0 || stamp > m_builtAt || center != m_builtCenter || dims != m_builtDimensions;
    }

    mutable WorldShape m_shape;
    mutable Bounds m_bounds;
    mutable uint64_t m_builtAt = 0;   // the transforms' pose counter when built
    mutable uint64_t m_checkedAt = 0; // ... when last found current
    mutable uint32_t m_builds = 0;    // shapes built so far (0: none yet)
    mutable Vec3 m_builtCenter{0.0f};
    mutable Vec4 m_builtDimensions{0.0f};
};

} // namespace engine
