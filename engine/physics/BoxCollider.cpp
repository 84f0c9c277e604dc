/*
 * Builds the world box from a pose and registers the size field with its rule.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/RuleReport.h"
#include "engine/content/TypeInfo.h"

namespace engine {

WorldShape BoxCollider::shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    // A mirrored scale moves the centre but not the extents' sign: scale -3 takes centre 1 to -3
    // and size 2 to half extent 3.
    return WorldShape::box(position + rotation * (scale * center), rotation, glm::abs(scale * size) * 0.5f);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.inherit<Collider>();
    t.field("size", &BoxCollider::size);
    t.rule([](const BoxCollider& c, RuleReport& r) {
        if (c.size.x < 0 || c.size.y < 0 || c.size.z < 0) r.fail("size", "must not be negative");
    });
}

} // namespace engine
