#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle given by its corners (min <= max on both axes).
// In layout space y points up; for screen rects min is the top-left corner.
struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside.
    bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

} // namespace engine
