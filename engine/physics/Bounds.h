/*
 * Box arithmetic on two corners, with the tests relying on min not exceeding max on each axis.
 */
#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space, given by its corners.
struct Bounds {
    // A default box is the point at the origin, so encapsulate keeps the origin in; start from a
    // first real point instead.
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }

    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    // Touching boxes intersect.
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    void encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // The amount applies to each side: expand(1) adds 2 to the size.
    void expand(float amount) {
        min -= Vec3(amount);
        max += Vec3(amount);
    }
};

} // namespace engine
