#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

// One thing fed to Input, as it was fed: a recorder keeps these and a replay
// feeds them back through Input::feed, so the frames see the same queue.
struct InputEvent {
    enum class Kind : uint8_t {
        PointerDown, PointerMove, PointerUp, TouchBegan, TouchMoved, TouchEnded, Scroll, ReleaseAll, ScreenSize
    };
    Kind kind = Kind::PointerMove;
    int id = 0;          // finger id of touches
    Vec2 position{0.0f}; // screen pixels; Scroll: x is the notches; ScreenSize: width, height
};

using InputObserver = std::function<void(const InputEvent&)>;

} // namespace engine
