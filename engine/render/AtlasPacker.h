#pragma once

namespace engine {

// Places rectangles in a square texture, shelf by shelf (rows of the height
// of their first item). Good enough for a few hundred sprites and glyphs
// that arrive roughly sorted by size.
class AtlasPacker {
public:
    AtlasPacker(int width, int height, int padding) : m_width(width), m_height(height), m_padding(padding) {}

    // Top-left corner of a free w x h area (padding kept around it), or false when full.
    bool place(int w, int h, int& x, int& y);
    int width() const { return m_width; }
    int height() const { return m_height; }
    int padding() const { return m_padding; }
    // Height used so far, in pixels (for the stats and tests).
    int usedHeight() const { return m_shelfY + m_shelfHeight; }

private:
    int m_width, m_height, m_padding;
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

} // namespace engine
