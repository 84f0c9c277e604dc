#pragma once
#include <vector>

namespace engine {

// Places rectangles in a texture along a skyline: each rectangle goes where
// its top edge lands lowest (then leftmost) on the outline of what is placed
// so far, so short items fill the room beside tall ones instead of leaving
// it empty. Good for a few hundred sprites and glyphs in any order.
class AtlasPacker {
public:
    AtlasPacker(int width, int height, int padding);

    // Top-left corner of a free w x h area (padding kept around it), or false when full.
    bool place(int w, int h, int& x, int& y);
    int width() const { return m_width; }
    int height() const { return m_height; }
    int padding() const { return m_padding; }
    // Height used so far, in pixels (for the stats and tests).
    int usedHeight() const { return m_usedHeight; }

private:
    struct Span {
        int x, y, width; // the outline is at height y over [x, x + width)
    };
    int m_width, m_height, m_padding;
    int m_usedHeight = 0;
    std::vector<Span> m_skyline;
};

} // namespace engine
