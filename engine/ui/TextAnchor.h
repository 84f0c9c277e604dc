#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

// Where text sits in its rect, and where a grid puts its block of cells.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
constexpr EnumName<TextAnchor> kTextAnchorNames[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},   {TextAnchor::UpperCenter, "UpperCenter"}, {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"}, {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},   {TextAnchor::LowerCenter, "LowerCenter"}, {TextAnchor::LowerRight, "LowerRight"},
};
// textAnchorFraction reads the value as row * 3 + column.
static_assert(enumIsDense(kTextAnchorNames));

// x: 0 left, 0.5 centre, 1 right; y: 0 upper, 0.5 middle, 1 lower (measured down from the top).
inline Vec2 textAnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
