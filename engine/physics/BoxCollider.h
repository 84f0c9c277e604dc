#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `size` along the object's local axes, scaled with it.
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};

    ShapeKind shapeKind() const override { return ShapeKind::Box; }
    Vec4 dimensions() const override { return Vec4(size, 0.0f); }
    WorldShape shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const override;

    static void describe(TypeBuilder<BoxCollider>& t);
};

} // namespace engine
