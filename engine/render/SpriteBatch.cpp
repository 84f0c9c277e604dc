/*
 * Turns sprites and text into triangles held in two CPU lists, then sends them to GL as one
 * indexed draw. The shape methods work out corners and texture coordinates, and vertex() applies
 * the current transform and appends the result. Per batch the order is clear, transform and
 * shapes, upload, draw. The lists must not change between upload and draw, since draw takes its
 * index count from them.
 */
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Colour is multiplied by the clamped alpha before it is rounded to bytes: (1, 0.5, 0, 0.5) gives
// r 128, g 64, b 0, a 128, packed as 0x80004080 with red in the lowest byte.
uint32_t packPremultiplied(const Vec4& c) {
    const float a = std::clamp(c.w, 0.0f, 1.0f);
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.x * a) | (b(c.y * a) << 8) | (b(c.z * a) << 16) | (b(a) << 24);
}

SpriteBatch::SpriteBatch() {
    m_vertices.reserve(8192);
    m_indices.reserve(12288);
}

// Needs the GL context current if upload() ever created the objects; a batch that never uploaded
// makes no GL call here.
SpriteBatch::~SpriteBatch() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ebo) glDeleteBuffers(1, &m_ebo);
}

// Keeps the vectors' capacity and the GL buffers for the next fill, but drops the transform, so
// setTransform must be called again after it.
void SpriteBatch::clear() {
    m_vertices.clear();
    m_indices.clear();
    m_hasTransform = false;
}

void SpriteBatch::setTransform(const Mat4* m) {
    m_hasTransform = m != nullptr;
    if (m) m_transform = *m;
}

uint32_t SpriteBatch::vertex(Vec2 p, Vec2 uv, uint32_t c) {
    Vec3 w(p.x, p.y, 0.0f);
    // Applied at once on the CPU, so shapes with different transforms can share the draw. The
    // resulting w is dropped, not divided by, so the matrix must be affine.
    if (m_hasTransform) w = Vec3(m_transform * Vec4(p.x, p.y, 0.0f, 1.0f));
    m_vertices.push_back({w.x, w.y, w.z, uv.x, uv.y, c});
    return static_cast<uint32_t>(m_vertices.size() - 1);
}

void SpriteBatch::quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t c) {
    // Empty rectangles add nothing; image() relies on this for nine-slice cells whose border is
    // zero.
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    const uint32_t a = vertex(p0, uv0, c);
    vertex({p1.x, p0.y}, {uv1.x, uv0.y}, c);
    vertex(p1, uv1, c);
    vertex({p0.x, p1.y}, {uv0.x, uv1.y}, c);
    m_indices.insert(m_indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
}

void SpriteBatch::clippedQuad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t c) {
    if (!m_clip) return quad(p0, p1, uv0, uv1, c);
    const Vec2 q0 = glm::max(p0, m_clipMin), q1 = glm::min(p1, m_clipMax);
    if (q1.x <= q0.x || q1.y <= q0.y) return;
    // Texture coordinates follow the cut linearly.
    const Vec2 span = p1 - p0;
    // A non-empty cut implies p1 > p0 on both axes, so span is never zero here. For x from 0 to
    // 100 clipped at 25, t0.x is 0.25 and the left edge samples a quarter of the way across.
    const Vec2 t0 = (q0 - p0) / span, t1 = (q1 - p0) / span;
    quad(q0, q1, uv0 + (uv1 - uv0) * t0, uv0 + (uv1 - uv0) * t1, c);
}

void SpriteBatch::image(const AtlasRegion& r, Vec2 min, Vec2 max, const Vec4& color, float borderScale,
                        const Vec2* clipMin, const Vec2* clipMax) {
    const uint32_t c = packPremultiplied(color);
    if ((c >> 24) == 0 || max.x <= min.x || max.y <= min.y) return;
    // The clip lasts for this call only and needs both corners; each exit below resets it.
    m_clip = clipMin && clipMax;
    if (m_clip) m_clipMin = *clipMin, m_clipMax = *clipMax;
    if (!r.nineSliced()) {
        clippedQuad(min, max, {r.u0, r.v0}, {r.u1, r.v1}, c);
        m_clip = false;
        return;
    }
    const Vec2 size = max - min;
    float l = r.border[0] * borderScale, t = r.border[1] * borderScale;
    float rr = r.border[2] * borderScale, b = r.border[3] * borderScale;
    // Corners shrink together when the rectangle is smaller than they are.
    if (l + rr > size.x) {
        // Borders of 12 + 12 on a width of 16 give k = 2/3, so each becomes 8 and the middle
        // column vanishes. The two axes shrink independently.
        const float k = size.x / (l + rr);
        l *= k, rr *= k;
    }
    if (t + b > size.y) {
        const float k = size.y / (t + b);
        t *= k, b *= k;
    }
    const float xs[4] = {min.x, min.x + l, max.x - rr, max.x};
    const float ys[4] = {min.y, min.y + t, max.y - b, max.y};
    const float du = (r.u1 - r.u0) / static_cast<float>(r.width), dv = (r.v1 - r.v0) / static_cast<float>(r.height);
    // Texture cuts use the unscaled border, so a shrunken corner still shows its whole artwork.
    const float us[4] = {r.u0, r.u0 + r.border[0] * du, r.u1 - r.border[2] * du, r.u1};
    const float vs[4] = {r.v0, r.v0 + r.border[1] * dv, r.v1 - r.border[3] * dv, r.v1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            clippedQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    m_clip = false;
}

void SpriteBatch::fan(const AtlasRegion& r, Vec2 size, const Vec2* points, int count, const Vec4& color) {
    const uint32_t c = packPremultiplied(color);
    if ((c >> 24) == 0 || count < 3 || size.x <= 0 || size.y <= 0) return;
    auto uvAt = [&](Vec2 p) {
        return Vec2(r.u0 + (r.u1 - r.u0) * p.x / size.x, r.v0 + (r.v1 - r.v0) * p.y / size.y);
    };
    const uint32_t hub = vertex(points[0], uvAt(points[0]), c);
    uint32_t prev = vertex(points[1], uvAt(points[1]), c);
    // Each further point closes a triangle with the hub and the previous point, so 5 points give 3
    // triangles. The outline is not closed automatically.
    for (int k = 2; k < count; ++k) {
        const uint32_t v = vertex(points[k], uvAt(points[k]), c);
        m_indices.insert(m_indices.end(), {hub, prev, v});
        prev = v;
    }
}

void SpriteBatch::text(GlyphCache& glyphs, std::string_view s, Vec2 min, Vec2 max, float size, const Vec4& color,
                       TextHAlign h, TextVAlign v, bool wrap, float rasterPixels, float lineSpacing) {
    const uint32_t c = packPremultiplied(color);
    if ((c >> 24) == 0 || s.empty() || size <= 0) return;
    const int tier = glyphs.tierFor(rasterPixels > 0 ? rasterPixels : size);
    // Converts raster pixels to layout units: size 24 from a 48 pixel raster gives 0.5. Layout and
    // drawing must use the same scaled advance, or line widths would not match the glyphs.
    const float scale = size / glyphs.rasterSize(tier);
    TextLayout::layout(s, max.x - min.x, wrap, [&](uint32_t cp) { return glyphs.glyph(cp, tier).advance * scale; }, m_lines);
    const float lineH = glyphs.lineHeight(tier) * scale * lineSpacing;
    const float ascent = glyphs.ascent(tier);
    // Spacing applies between lines only: three lines of height 10 at spacing 1.5 take 15 * 2 + 10
    // = 40.
    const float total = lineH * static_cast<float>(m_lines.size() - 1) + glyphs.lineHeight(tier) * scale;
    float y = v == TextVAlign::Top ? min.y : v == TextVAlign::Bottom ? max.y - total : 0.5f * (min.y + max.y - total);
    for (const auto& line : m_lines) {
        float x = h == TextHAlign::Left ? min.x : h == TextHAlign::Right ? max.x - line.width
                                                                           : 0.5f * (min.x + max.x - line.width);
        for (size_t i = line.begin; i < line.end;) {
            // decodeUtf8 moves i past the character; the loop has no other increment.
            const Glyph& g = glyphs.glyph(decodeUtf8(s, i), tier);
            if (g.drawable) {
                const Vec2 p0(x + g.offsetX * scale, y + (ascent + g.offsetY) * scale);
                const Vec2 p1 = p0 + Vec2(g.region.width, g.region.height) * scale;
                quad(p0, p1, {g.region.u0, g.region.v0}, {g.region.u1, g.region.v1}, c);
            }
            x += g.advance * scale;
        }
        y += lineH;
    }
}

void SpriteBatch::upload() {
    if (m_indices.empty()) return;
    if (!m_vao) {
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ebo);
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // The vertex array records this binding, so draw() needs to bind only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));
    }
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const size_t vbytes = m_vertices.size() * sizeof(SpriteVertex), ibytes = m_indices.size() * sizeof(uint32_t);
    // Orphan and refill: the driver need not wait for last frame's draw.
    if (vbytes > m_vboCapacity) m_vboCapacity = std::max(vbytes, m_vboCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), m_vertices.data());
    // Capacity at least doubles when exceeded and never shrinks, so a slowly growing batch seldom
    // changes its buffer size.
    if (ibytes > m_eboCapacity) m_eboCapacity = std::max(ibytes, m_eboCapacity * 2);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_eboCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), m_indices.data());
    glBindVertexArray(0);
}

int SpriteBatch::draw() {
    if (m_indices.empty() || !m_vao) return 0;
    glBindVertexArray(m_vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    return 1;
}

} // namespace engine
