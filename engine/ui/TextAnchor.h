#pragma once
#include "engine/core/Math.h"

namespace engine {

// Where text sits in its rect, and where a grid puts its block of cells.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// x: 0 left, 0.5 centre, 1 right; y: 0 upper, 0.5 middle, 1 lower (measured down from the top).
inline Vec2 textAnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
