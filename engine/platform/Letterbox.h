#pragma once
#include "engine/core/Math.h"

namespace engine {

// The portrait frame inside a window of any size: the largest rectangle of
// the game's aspect (9:16) centred in it, bars on the two sides that are
// left over. The game renders and lays out at the frame's size; window
// pixels (mouse, touches) reach it through toFrame.
struct Letterbox {
    static constexpr int kAspectWidth = 9, kAspectHeight = 16;

    // In window pixels, origin top-left.
    int x = 0, y = 0, width = 0, height = 0;
    int windowWidth = 0, windowHeight = 0;

    // Whole pixels; a window too small for a frame gets one of at least 1 x 1.
    static Letterbox fit(int windowWidth, int windowHeight);

    // A window pixel to the frame's pixels (outside the frame: beyond its edges).
    Vec2 toFrame(Vec2 windowPx) const { return Vec2(windowPx.x - static_cast<float>(x), windowPx.y - static_cast<float>(y)); }
    bool contains(Vec2 windowPx) const;
    // The frame fills the window: nothing to letterbox.
    bool fills() const { return x == 0 && y == 0 && width == windowWidth && height == windowHeight; }
};

} // namespace engine
