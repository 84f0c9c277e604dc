#include "engine/render/AtlasPacker.h"

#include <algorithm>

namespace engine {

bool AtlasPacker::place(int w, int h, int& x, int& y) {
    const int pw = w + 2 * m_padding, ph = h + 2 * m_padding;
    if (pw > m_width || ph > m_height || w <= 0 || h <= 0) return false;
    if (m_shelfX + pw > m_width) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + ph > m_height) return false;
    x = m_shelfX + m_padding;
    y = m_shelfY + m_padding;
    m_shelfX += pw;
    m_shelfHeight = std::max(m_shelfHeight, ph);
    return true;
}

} // namespace engine
