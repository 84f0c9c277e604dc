#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z). `height`
// is the whole length, caps included; a height below twice the radius gives
// a sphere.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
    Vec4 dimensions() const override { return Vec4(radius, height, static_cast<float>(direction), 0.0f); }
    WorldShape shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;

    static void describe(TypeBuilder<CapsuleCollider>& t);
};

} // namespace engine
