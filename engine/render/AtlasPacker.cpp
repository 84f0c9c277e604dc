#include "engine/render/AtlasPacker.h"

#include <algorithm>
#include <climits>

namespace engine {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : m_width(width), m_height(height), m_padding(padding) {
    m_skyline.push_back({0, 0, width});
}

bool AtlasPacker::place(int w, int h, int& x, int& y) {
    const int pw = w + 2 * m_padding, ph = h + 2 * m_padding;
    if (pw > m_width || ph > m_height || w <= 0 || h <= 0) return false;
    // The lowest top over the spans the rectangle would cover, starting at each span.
    int bestY = INT_MAX, bestX = 0;
    size_t bestIndex = 0;
    for (size_t i = 0; i < m_skyline.size(); ++i) {
        const int left = m_skyline[i].x;
        if (left + pw > m_width) break;
        int top = 0;
        for (size_t j = i; j < m_skyline.size() && m_skyline[j].x < left + pw; ++j)
            top = std::max(top, m_skyline[j].y);
        if (top + ph <= m_height && top < bestY) {
            bestY = top;
            bestX = left;
            bestIndex = i;
        }
    }
    if (bestY == INT_MAX) return false;

    // Raise the outline under the new rectangle: it replaces the spans it covers.
    const Span added{bestX, bestY + ph, pw};
    size_t end = bestIndex;
    while (end < m_skyline.size() && m_skyline[end].x + m_skyline[end].width <= bestX + pw) ++end;
    if (end < m_skyline.size() && m_skyline[end].x < bestX + pw) {
        // The last span is only partly covered: keep its right part.
        Span& s = m_skyline[end];
        s.width -= bestX + pw - s.x;
        s.x = bestX + pw;
    }
    m_skyline.erase(m_skyline.begin() + static_cast<std::ptrdiff_t>(bestIndex),
                    m_skyline.begin() + static_cast<std::ptrdiff_t>(end));
    m_skyline.insert(m_skyline.begin() + static_cast<std::ptrdiff_t>(bestIndex), added);
    // Neighbours at one height become one span.
    for (size_t i = 0; i + 1 < m_skyline.size();) {
        if (m_skyline[i].y == m_skyline[i + 1].y) {
            m_skyline[i].width += m_skyline[i + 1].width;
            m_skyline.erase(m_skyline.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    m_usedHeight = std::max(m_usedHeight, bestY + ph);
    x = bestX + m_padding;
    y = bestY + m_padding;
    return true;
}

} // namespace engine
