/*
 * Keeps a CPU copy of the atlas pixels and mirrors it into one GL texture. Images go through
 * addImage, which asks the packer for a place, blits the pixels and widens the range of dirty
 * rows; upload later sends just that range and empties it. Adding images therefore needs no GL
 * context, but they reach the texture only at the next upload. heightFor repeats the packing
 * without pixels to choose a size beforehand.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kPadding = 2;
constexpr int kHeightStep = 256;
}

// The dirty range starts as the whole height, and the white square is placed before anything else;
// heightFor counts on that order.
TextureAtlas::TextureAtlas(int width, int height)
    : m_width(width), m_height(height), m_packer(width, height, kPadding),
      m_pixels(static_cast<size_t>(width) * height * 4, 0), m_dirtyY0(0), m_dirtyY1(height) {
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    addImage(8, 8, white.data(), m_white);
    // Sample the middle of the square only, so filtering never reaches its edge.
    const float insetU = 2.0f / static_cast<float>(m_width), insetV = 2.0f / static_cast<float>(m_height);
    // Two pixels come off each side, so the 8x8 square is sampled only in its middle 4x4.
    m_white.u0 += insetU, m_white.v0 += insetV, m_white.u1 -= insetU, m_white.v1 -= insetV;
}

TextureAtlas::~TextureAtlas() {
    // The name stays 0 until the first upload; after that, destruction needs the GL context too.
    if (m_texture) glDeleteTextures(1, &m_texture);
}

// Needs w and h of at least 1, because the clamps below have no valid range otherwise.
void TextureAtlas::blit(int x, int y, int w, int h, const uint8_t* rgba) {
    // The image, then its edge pixels repeated into the padding, so bilinear
    // filtering at the border of a region never picks up a neighbour.
    for (int row = -kPadding; row < h + kPadding; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        for (int col = -kPadding; col < w + kPadding; ++col) {
            const int sx = std::clamp(col, 0, w - 1);
            const int dx = x + col, dy = y + row;
            // Padding that would fall outside the atlas is dropped, as for an image placed against
            // its edge.
            if (dx < 0 || dy < 0 || dx >= m_width || dy >= m_height) continue;
            std::memcpy(&m_pixels[(static_cast<size_t>(dy) * m_width + dx) * 4],
                        &rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4);
        }
    }
    // The range only grows between uploads: an image 20 high at y = 100 marks rows 98 up to, not
    // including, 122.
    m_dirtyY0 = std::min(m_dirtyY0, std::max(0, y - kPadding));
    m_dirtyY1 = std::max(m_dirtyY1, std::min(m_height, y + h + kPadding));
}

bool TextureAtlas::addImage(int w, int h, const uint8_t* rgba, AtlasRegion& out) {
    int x = 0, y = 0;
    // When there is no room, `out` is left as it was.
    if (!m_packer.place(w, h, x, y)) return false;
    blit(x, y, w, h, rgba);
    const float sw = static_cast<float>(m_width), sh = static_cast<float>(m_height);
    out = AtlasRegion{};
    out.x = x, out.y = y, out.width = w, out.height = h;
    out.u0 = static_cast<float>(x) / sw, out.v0 = static_cast<float>(y) / sh;
    out.u1 = static_cast<float>(x + w) / sw, out.v1 = static_cast<float>(y + h) / sh;
    return true;
}

bool TextureAtlas::addSprite(const SpriteImage& image) {
    AtlasRegion r;
    // The byte count must match exactly, since blit reads width * height * 4 bytes without
    // checking.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4 ||
        !addImage(image.width, image.height, image.rgba.data(), r))
        return false;
    std::copy(std::begin(image.border), std::end(image.border), std::begin(r.border));
    // A repeated name takes over the entry; the earlier image's pixels stay in the atlas.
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
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        // An empty range is stored as (height, 0), so the min and max in blit take the next
        // image's rows as they are.
        m_dirtyY0 = m_height, m_dirtyY1 = 0;
        return;
    }
    if (m_dirtyY1 <= m_dirtyY0) return;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are sent at full width, which lets GL read them straight from the contiguous pixel
    // array.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyY0, m_width, m_dirtyY1 - m_dirtyY0, GL_RGBA, GL_UNSIGNED_BYTE,
                    &m_pixels[static_cast<size_t>(m_dirtyY0) * m_width * 4]);
    m_dirtyY0 = m_height, m_dirtyY1 = 0;
}

int TextureAtlas::heightFor(const std::vector<const SpriteImage*>& sprites, int width, int glyphRows, int maxHeight) {
    AtlasPacker trial(width, maxHeight, kPadding);
    int x = 0, y = 0;
    trial.place(8, 8, x, y); // the white square every atlas starts with
    for (const SpriteImage* s : sprites)
        if (!trial.place(s->width, s->height, x, y)) return maxHeight;
    // Whole steps of 256 rows: no more memory than the content needs.
    const int need = trial.usedHeight() + glyphRows;
    // With 900 rows used and 300 for glyphs, 1200 rounds up to 1280. The width is a lower bound,
    // and maxHeight wins over both.
    const int h = std::max(width, (need + kHeightStep - 1) / kHeightStep * kHeightStep);
    return std::min(h, maxHeight);
}

} // namespace engine
