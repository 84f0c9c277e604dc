/*
 * Reduces a capsule to a world segment and a radius, and registers its fields with their rules.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/RuleReport.h"
#include "engine/content/TypeInfo.h"

namespace engine {

WorldShape CapsuleCollider::shapeAt(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
    // An axis outside 0 to 2 would index past the vectors below, so it falls back to y.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const Vec3 s = glm::abs(scale);
    // The two cross axes are found by wrapping, 2 and 0 for y; the larger scale wins, keeping the
    // section round.
    const float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Height 2 and radius 0.5 at scale 1 put the segment ends 0.5 from the centre.
    const float half = std::max(0.0f, height * s[axis] * 0.5f - r);
    Vec3 local(0.0f);
    local[axis] = 1.0f;
    const Vec3 along = rotation * local;
    const Vec3 c = position + rotation * (scale * center);
    return WorldShape::capsule(c - along * half, c + along * half, r);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.inherit<Collider>();
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
    t.rule([](const CapsuleCollider& c, RuleReport& r) {
        if (!(c.radius >= 0)) r.fail("radius", "must not be negative");
        if (!(c.height >= 0)) r.fail("height", "must not be negative");
        if (c.direction < 0 || c.direction > 2) r.fail("direction", "must be 0 (x), 1 (y) or 2 (z)");
    });
}

} // namespace engine
