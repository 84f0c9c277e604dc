#include "engine/platform/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox Letterbox::fit(int windowWidth, int windowHeight) {
    Letterbox b;
    b.windowWidth = std::max(windowWidth, 0);
    b.windowHeight = std::max(windowHeight, 0);
    // Integer maths: the frame is at most the window and exactly centred to the pixel.
    const long long w = b.windowWidth, h = b.windowHeight;
    if (w * kAspectHeight > h * kAspectWidth) {
        // Wider than portrait: bars left and right.
        b.height = static_cast<int>(h);
        b.width = static_cast<int>((h * kAspectWidth + kAspectHeight / 2) / kAspectHeight);
    } else {
        b.width = static_cast<int>(w);
        b.height = static_cast<int>((w * kAspectHeight + kAspectWidth / 2) / kAspectWidth);
    }
    b.width = std::clamp(b.width, 1, std::max(1, b.windowWidth));
    b.height = std::clamp(b.height, 1, std::max(1, b.windowHeight));
    b.x = (b.windowWidth - b.width) / 2;
    b.y = (b.windowHeight - b.height) / 2;
    if (b.x < 0) b.x = 0;
    if (b.y < 0) b.y = 0;
    return b;
}

bool Letterbox::contains(Vec2 p) const {
    return p.x >= static_cast<float>(x) && p.y >= static_cast<float>(y) && p.x < static_cast<float>(x + width) &&
           p.y < static_cast<float>(y + height);
}

} // namespace engine
