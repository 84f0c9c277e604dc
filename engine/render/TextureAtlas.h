#pragma once
#include "engine/render/Gl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasPacker.h"
#include "engine/render/SpriteImage.h"

namespace engine {

// Where an image sits in the atlas: texture coordinates (v down, like the
// pixel rows), its size in pixels and its nine-slice borders.
struct AtlasRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int border[4] = {0, 0, 0, 0}; // left, top, right, bottom
    bool nineSliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

// The one texture every sprite and glyph is drawn from, so the whole UI is a
// single batch. Premultiplied RGBA8 kept on the CPU too; images added after
// start (glyphs met later) are uploaded on the next upload().
class TextureAtlas {
public:
    explicit TextureAtlas(int size = 2048) : TextureAtlas(size, size) {}
    TextureAtlas(int width, int height);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Adds a named sprite; false when the atlas is full.
    bool addSprite(const SpriteImage& image);
    // Adds an unnamed image (premultiplied RGBA8, rows from the top).
    bool addImage(int width, int height, const uint8_t* rgba, AtlasRegion& out);
    const AtlasRegion* find(std::string_view name) const;
    // A solid white square, for untextured rectangles.
    const AtlasRegion& white() const { return m_white; }

    // Creates the texture or sends what changed since the last call. Needs a GL context.
    void upload();
    GLuint texture() const { return m_texture; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    int usedHeight() const { return m_packer.usedHeight(); }

    // The height for an atlas `width` wide that takes these sprites, added in
    // this order, and still has `glyphRows` rows for text: at least `width`,
    // in steps of 256 rows, at most `maxHeight`.
    static int heightFor(const std::vector<const SpriteImage*>& sprites, int width, int glyphRows, int maxHeight);

private:
    void blit(int x, int y, int w, int h, const uint8_t* rgba);

    int m_width, m_height;
    AtlasPacker m_packer;
    std::vector<uint8_t> m_pixels;
    std::unordered_map<std::string, AtlasRegion> m_regions;
    AtlasRegion m_white;
    GLuint m_texture = 0;
    int m_dirtyY0, m_dirtyY1; // rows to send, [y0, y1)
};

} // namespace engine
