/*
 * Checks the geometry, texture coordinates and colours a sprite batch produces by reading its
 * vertices on the CPU, with nothing drawn. Images, clipped images, fans and text all end up in one
 * vertex list, four vertices to a quad, so triangle counts tell how many pieces survived. Text
 * takes its glyphs from a cache that packs them into an atlas, and most text tests use the
 * built-in box font to have predictable widths. The remaining tests cover opening a font and
 * decoding UTF-8.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/render/GlyphCache.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

// The sprite fills half the atlas in u but a quarter in v, so swapping the two axes gives a wrong
// number. One border value is used for all four sides.
AtlasRegion region(int w, int h, int border) {
    AtlasRegion r;
    r.u0 = 0.0f, r.v0 = 0.0f, r.u1 = 0.5f, r.v1 = 0.25f;
    r.width = w, r.height = h;
    for (int& b : r.border) b = border;
    return r;
}

// An empty batch leaves the 1e9 start value, so call this only after something was drawn.
Vec2 minOf(const SpriteBatch& b) {
    Vec2 m(1e9f);
    for (auto& v : b.vertices()) m = glm::min(m, Vec2(v.x, v.y));
    return m;
}
Vec2 maxOf(const SpriteBatch& b) {
    Vec2 m(-1e9f);
    for (auto& v : b.vertices()) m = glm::max(m, Vec2(v.x, v.y));
    return m;
}

TEST(SpriteBatch, ANineSlicedImageKeepsItsCornersAtTheirSize) {
    SpriteBatch b;
    b.image(region(64, 64, 16), {0, 0}, {300, 100}, Vec4(1));
    ASSERT_EQ(b.triangleCount(), 18u);
    // The top-left corner quad: 16 units square, texture from 0 to a quarter of the sprite.
    const auto& v = b.vertices();
    // Vertex 2 is the corner of the first quad diagonally opposite vertex 0. Its u is 0.5 * 16 /
    // 64 = 0.125 and its v is 0.25 * 16 / 64 = 0.0625.
    EXPECT_FLOAT_EQ(v[2].x, 16);
    EXPECT_FLOAT_EQ(v[2].y, 16);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f * 16 / 64);
    EXPECT_FLOAT_EQ(v[2].v, 0.25f * 16 / 64);
}

TEST(SpriteBatch, EachNineSliceBorderKeepsItsOwnSize) {
    // Four different borders, so a border that takes another's size shows.
    AtlasRegion r = region(64, 128, 0);
    r.border[0] = 4, r.border[1] = 8, r.border[2] = 12, r.border[3] = 20; // left, top, right, bottom
    SpriteBatch b;
    b.image(r, {100, 200}, {400, 500}, Vec4(1), 2.0f);
    ASSERT_EQ(b.triangleCount(), 18u);
    std::set<float> xs, ys, us, vs;
    // Sets compare floats exactly, so neighbouring slices must share identical edges; a tiny
    // rounding difference would add a fifth value.
    for (auto& v : b.vertices()) xs.insert(v.x), ys.insert(v.y), us.insert(v.u), vs.insert(v.v);
    // Drawn at twice the sprite's pixels.
    EXPECT_EQ(xs, (std::set<float>{100, 108, 376, 400}));
    // Top is 200 + 8 * 2 = 216 and bottom is 500 - 20 * 2 = 460. The scale enlarges the borders on
    // screen but leaves the texture cuts below alone.
    EXPECT_EQ(ys, (std::set<float>{200, 216, 460, 500}));
    // The texture is cut at the sprite's own border pixels.
    const float du = 0.5f / 64, dv = 0.25f / 128;
    EXPECT_EQ(us.size(), 4u);
    EXPECT_EQ(vs.size(), 4u);
    const std::vector<float> uList(us.begin(), us.end()), vList(vs.begin(), vs.end());
    EXPECT_FLOAT_EQ(uList[1], 4 * du);
    EXPECT_FLOAT_EQ(uList[2], 0.5f - 12 * du);
    EXPECT_FLOAT_EQ(vList[1], 8 * dv);
    EXPECT_FLOAT_EQ(vList[2], 0.25f - 20 * dv);
}

TEST(SpriteBatch, CornersShrinkTogetherInARectSmallerThanThey) {
    SpriteBatch b;
    // Two 16-unit corners need 32 units but only 20 are there, so each shrinks by 20/32 to 10.
    b.image(region(64, 64, 16), {0, 0}, {20, 100}, Vec4(1));
    // Left and right corners share the 20 units.
    EXPECT_FLOAT_EQ(b.vertices()[2].x, 10);
    EXPECT_FLOAT_EQ(maxOf(b).x, 20);
}

TEST(SpriteBatch, AClippedImageCutsItsTextureAlongWithIt) {
    SpriteBatch b;
    const Vec2 lo(0, 0), hi(50, 10);
    b.image(region(64, 64, 0), {0, 0}, {100, 10}, Vec4(1), 1.0f, &lo, &hi);
    ASSERT_EQ(b.triangleCount(), 2u);
    EXPECT_FLOAT_EQ(maxOf(b).x, 50);
    float maxU = 0;
    for (auto& v : b.vertices()) maxU = std::max(maxU, v.u);
    // Half the width is cut away, so u stops at half of 0.5. A full 0.5 here would mean the sprite
    // was squeezed rather than cut.
    EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST(SpriteBatch, AClippedNineSliceKeepsTheLeftCornerAndDropsTheRest) {
    SpriteBatch b;
    const Vec2 lo(0, 0), hi(30, 40);
    // Unclipped, the columns end at 16, 184 and 200. The clip at 30 leaves 16 + 14 units and
    // removes the right column, so 6 quads remain.
    b.image(region(64, 64, 16), {0, 0}, {200, 40}, Vec4(1), 1.0f, &lo, &hi);
    // Left column (3 quads) and a 14-unit strip of the middle column (3 quads).
    EXPECT_EQ(b.triangleCount(), 12u);
    EXPECT_FLOAT_EQ(maxOf(b).x, 30);
}

TEST(SpriteBatch, AFanIsTextureMappedLikeTheWholeRect) {
    SpriteBatch b;
    const Vec2 pts[] = {{50, 50}, {50, 0}, {100, 0}, {100, 100}};
    // Each point's texture position is its share of the 100 by 100 rect: (50, 50) gives u 0.5 *
    // 0.5 = 0.25 and v 0.5 * 0.25 = 0.125. The four points become four shared vertices, so vertex
    // 3 is the last point.
    b.fan(region(64, 64, 0), {100, 100}, pts, 4, Vec4(1));
    ASSERT_EQ(b.triangleCount(), 2u);
    EXPECT_FLOAT_EQ(b.vertices()[0].u, 0.25f);
    EXPECT_FLOAT_EQ(b.vertices()[0].v, 0.125f);
    EXPECT_FLOAT_EQ(b.vertices()[3].u, 0.5f);
}

TEST(SpriteBatch, InvisibleThingsAddNothing) {
    SpriteBatch b;
    // The first image has zero alpha, the second zero width; both are dropped before any vertex is
    // written.
    b.image(region(8, 8, 0), {0, 0}, {10, 10}, Vec4(1, 1, 1, 0));
    b.image(region(8, 8, 0), {5, 5}, {5, 10}, Vec4(1));
    EXPECT_EQ(b.vertexCount(), 0u);
}

TEST(SpriteBatch, ColoursArePremultiplied) {
    EXPECT_EQ(packPremultiplied(Vec4(1, 0, 0, 1)), 0xFF0000FFu);
    // Half alpha scales the colour channels too: 0.5 * 255 = 127.5, rounded up to 128, which is
    // 0x80 in all four bytes.
    EXPECT_EQ(packPremultiplied(Vec4(1, 1, 1, 0.5f)), 0x80808080u);
    // Channels outside 0 to 1 are clamped first, so this equals plain red.
    EXPECT_EQ(packPremultiplied(Vec4(2, -1, 0, 1)), 0xFF0000FFu);
}

TEST(SpriteBatch, ATransformTakesVerticesWhereTheyAreDrawn) {
    SpriteBatch b;
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3(10, 20, 30));
    b.setTransform(&m);
    b.image(region(8, 8, 0), {0, 0}, {1, 1}, Vec4(1));
    EXPECT_FLOAT_EQ(b.vertices()[0].x, 10);
    EXPECT_FLOAT_EQ(b.vertices()[0].z, 30);
}

// Text with the box font, whose glyphs all have the same width: alignment
// can be read off the vertices.
class BoxText : public ::testing::Test {
protected:
    // Declared before the glyph cache because the cache is built from it; members are constructed
    // in this order and destroyed in reverse.
    TextureAtlas atlas{256};
    GlyphCache glyphs{atlas};
};

TEST_F(BoxText, AlignsInsideTheRect) {
    ASSERT_TRUE(glyphs.usingBoxFont());
    // The advance is used unscaled below, which holds because the text is drawn at size 32;
    // another size would need scaling.
    const float advance = glyphs.glyph('A', 0).advance;
    for (auto [h, left] : {std::pair{TextHAlign::Left, 0.0f}, {TextHAlign::Right, 200.0f - 3 * advance},
                          {TextHAlign::Center, 100.0f - 1.5f * advance}}) {
        SpriteBatch b;
        b.text(glyphs, "ABC", {0, 0}, {200, 100}, 32, Vec4(1), h, TextVAlign::Top, false);
        ASSERT_EQ(b.triangleCount(), 6u);
        // A glyph's quad starts offsetX past the pen position, so the leftmost vertex lies that
        // far inside the aligned edge.
        const float boxInset = glyphs.glyph('A', 0).offsetX;
        EXPECT_NEAR(minOf(b).x, left + boxInset, 1e-3f);
    }
}

TEST_F(BoxText, SizesScaleTheRasterAndBottomAlignmentSitsOnTheEdge) {
    SpriteBatch small, big;
    small.text(glyphs, "A", {0, 0}, {200, 100}, 16, Vec4(1), TextHAlign::Left, TextVAlign::Bottom, false);
    big.text(glyphs, "A", {0, 0}, {200, 100}, 64, Vec4(1), TextHAlign::Left, TextVAlign::Bottom, false);
    // Size 64 is four times size 16; the half-unit tolerance leaves room for rounding.
    EXPECT_NEAR((maxOf(big) - minOf(big)).x, 4 * (maxOf(small) - minOf(small)).x, 0.5f);
    EXPECT_LE(maxOf(big).y, 100.0f);
    EXPECT_GT(maxOf(big).y, 70.0f);
}

TEST_F(BoxText, WrappedTextStacksItsLines) {
    SpriteBatch b;
    b.text(glyphs, "AB CD", {0, 0}, {70, 300}, 32, Vec4(1), TextHAlign::Left, TextVAlign::Top, true);
    // Four letters at two triangles each; the space takes part in the wrapping but draws no quad.
    // Vertex 8 therefore begins the third letter.
    ASSERT_EQ(b.triangleCount(), 8u);
    EXPECT_GT(b.vertices()[8].y, b.vertices()[0].y + 30); // "C" on the second line
}

TEST(GlyphCache, AFontThatCannotBeOpenedFallsBackToBoxes) {
    TextureAtlas atlas(256);
    GlyphCache glyphs(atlas);
    std::string error;
    EXPECT_FALSE(glyphs.open("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    EXPECT_TRUE(glyphs.usingBoxFont());
    EXPECT_TRUE(glyphs.glyph('x', 1).drawable);
    EXPECT_FALSE(glyphs.glyph(' ', 1).drawable);
}

TEST(GlyphCache, TheDefaultFontRendersEveryPrintableCharacter) {
    TextureAtlas atlas(2048);
    GlyphCache glyphs(atlas);
    std::string error;
    // Needs this font installed at this path; otherwise the test stops here and prints the error.
    ASSERT_TRUE(glyphs.open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error)) << error;
    // 33 to 126 is printable ASCII without the space, which has nothing to draw.
    for (uint32_t c = 33; c < 127; ++c) EXPECT_TRUE(glyphs.glyph(c, 1).drawable) << static_cast<char>(c);
    // Boxes of equal width would measure the same, so this also shows that real glyphs are in use.
    EXPECT_GT(glyphs.measure("WWW", 64), glyphs.measure("iii", 64));
    // Met later: drawn into the atlas then.
    EXPECT_TRUE(glyphs.glyph(0x00E9, 0).drawable);
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // One character each of one, two and three bytes, then 0xFF, which can never occur in UTF-8.
    // Each call moves i past what it read.
    const std::string s = "a\xc3\xa9\xe2\x82\xac\xff";
    size_t i = 0;
    EXPECT_EQ(decodeUtf8(s, i), 'a');
    EXPECT_EQ(decodeUtf8(s, i), 0xE9u);
    EXPECT_EQ(decodeUtf8(s, i), 0x20ACu);
    EXPECT_EQ(decodeUtf8(s, i), 0xFFFDu);
    // The bad byte is consumed as well, giving 1 + 2 + 3 + 1 = 7; an index stuck on it would make
    // a decoding loop endless.
    EXPECT_EQ(i, s.size());
}

} // namespace
