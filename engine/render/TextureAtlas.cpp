#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kPadding = 2;
}

TextureAtlas::TextureAtlas(int size)
    : m_size(size), m_packer(size, size, kPadding), m_pixels(static_cast<size_t>(size) * size * 4, 0),
      m_dirtyY0(0), m_dirtyY1(size) {
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    addImage(8, 8, white.data(), m_white);
    // Sample the middle of the square only, so filtering never reaches its edge.
    const float inset = 2.0f / static_cast<float>(m_size);
    m_white.u0 += inset, m_white.v0 += inset, m_white.u1 -= inset, m_white.v1 -= inset;
}

TextureAtlas::~TextureAtlas() {
    if (m_texture) glDeleteTextures(1, &m_texture);
}

void TextureAtlas::blit(int x, int y, int w, int h, const uint8_t* rgba) {
    // The image, then its edge pixels repeated into the padding, so bilinear
    // filtering at the border of a region never picks up a neighbour.
    for (int row = -kPadding; row < h + kPadding; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        for (int col = -kPadding; col < w + kPadding; ++col) {
            const int sx = std::clamp(col, 0, w - 1);
            const int dx = x + col, dy = y + row;
            if (dx < 0 || dy < 0 || dx >= m_size || dy >= m_size) continue;
            std::memcpy(&m_pixels[(static_cast<size_t>(dy) * m_size + dx) * 4],
                        &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    m_dirtyY0 = std::min(m_dirtyY0, std::max(0, y - kPadding));
    m_dirtyY1 = std::max(m_dirtyY1, std::min(m_size, y + h + kPadding));
}

bool TextureAtlas::addImage(int w, int h, const uint8_t* rgba, AtlasRegion& out) {
    int x = 0, y = 0;
    if (!m_packer.place(w, h, x, y)) return false;
    blit(x, y, w, h, rgba);
    const float s = static_cast<float>(m_size);
    out = AtlasRegion{};
    out.x = x, out.y = y, out.width = w, out.height = h;
    out.u0 = static_cast<float>(x) / s, out.v0 = static_cast<float>(y) / s;
    out.u1 = static_cast<float>(x + w) / s, out.v1 = static_cast<float>(y + h) / s;
    return true;
}

bool TextureAtlas::addSprite(const SpriteImage& image) {
    AtlasRegion r;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4 ||
        !addImage(image.width, image.height, image.rgba.data(), r))
        return false;
    std::copy(std::begin(image.border), std::end(image.border), std::begin(r.border));
    m_regions[image.name] = r;
    return true;
}

const AtlasRegion* TextureAtlas::find(std::string_view name) const {
    auto it = m_regions.find(std::string(name));
    return it == m_regions.end() ? nullptr : &it->second;
}

void TextureAtlas::upload() {
    if (!m_texture) {
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_size, m_size, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        m_dirtyY0 = m_size, m_dirtyY1 = 0;
        return;
    }
    if (m_dirtyY1 <= m_dirtyY0) return;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyY0, m_size, m_dirtyY1 - m_dirtyY0, GL_RGBA, GL_UNSIGNED_BYTE,
                    &m_pixels[static_cast<size_t>(m_dirtyY0) * m_size * 4]);
    m_dirtyY0 = m_size, m_dirtyY1 = 0;
}

} // namespace engine
