#pragma once
#include "engine/render/Gl.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/frame/FrameDescription.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureAtlas.h"

namespace engine {

struct SpriteVertex {
    float x, y, z;
    float u, v;
    uint32_t rgba; // premultiplied, bytes r, g, b, a
};

// Quads of the atlas texture, in one vertex and index list: images
// (stretched, nine-sliced, or cut to a filled shape) and text. Coordinates
// are 2D with y down (screen pixels, or a rect's own units from its top-left
// corner); an optional transform takes them where they are drawn (screen
// pixels, or the world for canvases that stand in it). One upload and one
// draw per batch.
class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    void clear();
    // Vertices from now on go through `m` (null: as they are, z = 0).
    void setTransform(const Mat4* m);

    // A sprite over a rectangle; nine-sliced when the region has borders
    // (`borderScale` turns its sprite pixels into drawn units). With a clip
    // rectangle only the part inside it is drawn.
    void image(const AtlasRegion& r, Vec2 min, Vec2 max, const Vec4& color, float borderScale = 1.0f,
               const Vec2* clipMin = nullptr, const Vec2* clipMax = nullptr);
    // Part of a sprite over `size` (from the origin): the triangle fan of
    // `points` (first the hub, then round the outline), texture mapped as
    // the whole rectangle would be.
    void fan(const AtlasRegion& r, Vec2 size, const Vec2* points, int count, const Vec4& color);
    // Text of `size` units (the glyph raster is picked for `rasterPixels`
    // on screen), laid out in the rectangle.
    void text(GlyphCache& glyphs, std::string_view utf8, Vec2 min, Vec2 max, float size, const Vec4& color,
              TextHAlign h, TextVAlign v, bool wrap, float rasterPixels = 0, float lineSpacing = 1.0f);

    size_t vertexCount() const { return m_vertices.size(); }
    size_t triangleCount() const { return m_indices.size() / 3; }
    const std::vector<SpriteVertex>& vertices() const { return m_vertices; }
    const std::vector<uint32_t>& indices() const { return m_indices; }

    // GL: sends the lists (before any draw of the frame), then draws them
    // with the bound program. draw() returns the draw calls made (0 or 1).
    void upload();
    int draw();

private:
    void quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t c);
    void clippedQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t c);
    bool m_clip = false;
    Vec2 m_clipMin{0.0f}, m_clipMax{0.0f};
    uint32_t vertex(Vec2 p, Vec2 uv, uint32_t c);

    std::vector<SpriteVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<TextLayout::Line> m_lines;
    Mat4 m_transform{1.0f};
    bool m_hasTransform = false;
    GLuint m_vao = 0, m_vbo = 0, m_ebo = 0;
    size_t m_vboCapacity = 0, m_eboCapacity = 0;
};

uint32_t packPremultiplied(const Vec4& straightRgba);

} // namespace engine
