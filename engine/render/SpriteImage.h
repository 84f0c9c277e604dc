#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One rasterised sprite: premultiplied RGBA8, rows from the top.
// `border` (left, top, right, bottom, in pixels) marks the nine-slice
// corners that keep their size when the sprite is stretched; all zero for
// a sprite that simply scales.
struct SpriteImage {
    std::string name;
    int width = 0;
    int height = 0;
    int border[4] = {0, 0, 0, 0};
    std::vector<uint8_t> rgba;

    bool nineSliced() const { return border[0] || border[1] || border[2] || border[3]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

} // namespace engine
