#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// A collider's shape placed in the world: an oriented box, a sphere, or a
// capsule (a segment swept by a radius). Colliders build one from their
// transform; the contact step and the queries only ever see these.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{0.0f};
    glm::mat3 axes{1.0f};  // box: its local x, y and z in world space (columns)
    Vec3 halfExtents{0.0f}; // box
    float radius = 0.0f;    // sphere, capsule
    Vec3 a{0.0f}, b{0.0f};  // capsule: the ends of its inner segment

    static WorldShape box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static WorldShape sphere(const Vec3& center, float radius);
    static WorldShape capsule(const Vec3& a, const Vec3& b, float radius);

    Bounds bounds() const;
    bool contains(const Vec3& p) const;
    // The point of the shape nearest to p; p itself when p is inside.
    Vec3 closestPoint(const Vec3& p) const;
    // First entry of the ray (direction of unit length) within maxDistance.
    // A ray that starts inside hits at distance 0 with the normal against it.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance, Vec3& normal) const;
    // Touching shapes overlap.
    static bool overlap(const WorldShape& s, const WorldShape& o);
};

} // namespace engine
