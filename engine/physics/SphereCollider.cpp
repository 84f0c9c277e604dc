/*
 * Turns a sphere collider's local centre and radius into a world sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/RuleReport.h"
#include "engine/content/TypeInfo.h"

namespace engine {

WorldShape SphereCollider::shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // A scale of (1, -3, 2) grows a radius of 0.5 to 1.5; the centre keeps the sign and is
    // mirrored.
    return WorldShape::sphere(position + rotation * (scale * center), radius * std::max({s.x, s.y, s.z}));
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.inherit<Collider>();
    t.field("radius", &SphereCollider::radius);
    t.rule([](const SphereCollider& c, RuleReport& r) {
        // Written as a negated test so that NaN fails too.
        if (!(c.radius >= 0)) r.fail("radius", "must not be negative");
    });
}

} // namespace engine
