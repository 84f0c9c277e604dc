#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the held mouse) as seen in the current frame. Positions are
// screen pixels, origin top-left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f}; // movement during this frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
