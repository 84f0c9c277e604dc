#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
    Vec4 dimensions() const override { return Vec4(radius, 0.0f, 0.0f, 0.0f); }
    WorldShape shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;

    static void describe(TypeBuilder<SphereCollider>& t);
};

} // namespace engine
