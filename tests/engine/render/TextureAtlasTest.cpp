#include <gtest/gtest.h>

#include "engine/render/AtlasPacker.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

TEST(AtlasPacker, PlacesRectanglesApartAndSaysWhenFull) {
    AtlasPacker p(128, 128, 2);
    struct R {
        int x, y, w, h;
    };
    std::vector<R> placed;
    for (int i = 0; i < 100; ++i) {
        const int w = 10 + (i * 7) % 20, h = 8 + (i * 5) % 16;
        R r{0, 0, w, h};
        if (!p.place(w, h, r.x, r.y)) break;
        placed.push_back(r);
    }
    ASSERT_GT(placed.size(), 10u);
    EXPECT_LT(placed.size(), 100u); // it filled up
    for (size_t a = 0; a < placed.size(); ++a) {
        const R& r = placed[a];
        EXPECT_GE(r.x, 2);
        EXPECT_GE(r.y, 2);
        EXPECT_LE(r.x + r.w + 2, 128);
        EXPECT_LE(r.y + r.h + 2, 128);
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const R& q = placed[b];
            const bool apart = r.x + r.w + 4 <= q.x || q.x + q.w + 4 <= r.x || r.y + r.h + 4 <= q.y || q.y + q.h + 4 <= r.y;
            EXPECT_TRUE(apart) << a << " and " << b << " are closer than their padding";
        }
    }
    int x, y;
    EXPECT_FALSE(p.place(200, 4, x, y));
    EXPECT_FALSE(p.place(0, 4, x, y));
}

TEST(AtlasPacker, ShortItemsFillTheRoomBesideATallOne) {
    // A full-height column first, then small squares: they stack beside it
    // instead of leaving the height of the column empty under each row.
    AtlasPacker p(128, 128, 0);
    int x, y;
    ASSERT_TRUE(p.place(8, 128, x, y));
    int placed = 0;
    while (placed < 1000 && p.place(8, 8, x, y)) ++placed;
    EXPECT_EQ(placed, 15 * 16);
    EXPECT_EQ(p.usedHeight(), 128);
}

TEST(TextureAtlas, GrowsToTakeTheGameSpritesAndLeaveRoomForGlyphs) {
    std::vector<SpriteImage> sprites;
    std::string problem;
    ASSERT_TRUE(SpriteRasterizer::load(std::string(BR_CONTENT_DIR) + "/sprites.json", sprites, problem)) << problem;
    // As the renderer adds them: tallest first.
    std::vector<const SpriteImage*> order;
    for (const auto& s : sprites) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const SpriteImage* a, const SpriteImage* b) { return a->height > b->height; });
    constexpr int kGlyphRows = 640;
    const int height = TextureAtlas::heightFor(order, 2048, kGlyphRows, 8192);
    EXPECT_GE(height, 2048);
    EXPECT_EQ(height % 256, 0) << "whole steps of rows";
    TextureAtlas atlas(2048, height);
    for (const SpriteImage* s : order) ASSERT_TRUE(atlas.addSprite(*s)) << s->name << " does not fit";
    EXPECT_LE(atlas.usedHeight() + kGlyphRows, height);
    // Printable ASCII at both raster sizes, as boxes at least as big as the
    // glyphs, and fifty large ones more for text met later.
    const std::vector<uint8_t> small(40 * 44 * 4, 255), large(76 * 80 * 4, 255);
    AtlasRegion r;
    for (int i = 0; i < 95; ++i) ASSERT_TRUE(atlas.addImage(40, 44, small.data(), r)) << "small glyph " << i;
    for (int i = 0; i < 95 + 50; ++i) ASSERT_TRUE(atlas.addImage(76, 80, large.data(), r)) << "large glyph " << i;
    // A texture coordinate is a fraction of each side.
    // (Differences of coordinates near 1 carry the rounding of both.)
    EXPECT_NEAR(r.v1 - r.v0, 80.0f / static_cast<float>(height), 1e-6f);
    EXPECT_FLOAT_EQ(r.u1 - r.u0, 76.0f / 2048.0f);
}

TEST(TextureAtlas, HeightForStaysSquareWhenTheSpritesLeaveRoom) {
    SpriteImage s;
    s.width = s.height = 100;
    std::vector<const SpriteImage*> few(10, &s), many(2000, &s);
    EXPECT_EQ(TextureAtlas::heightFor(few, 1024, 256, 4096), 1024);
    EXPECT_EQ(TextureAtlas::heightFor(many, 1024, 256, 4096), 4096) << "capped where it cannot grow further";
    // 100 squares of 104 px with padding, nine to a row of 1024: 12 rows, 1248 px, and 256 for glyphs.
    std::vector<const SpriteImage*> some(100, &s);
    EXPECT_EQ(TextureAtlas::heightFor(some, 1024, 256, 4096), 1536);
}

TEST(TextureAtlas, SpritesKeepTheirBordersAndTheirEdgesRunIntoThePadding) {
    TextureAtlas atlas(64);
    SpriteImage s;
    s.name = "dot";
    s.width = 2, s.height = 2;
    s.border[0] = 1;
    s.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(atlas.addSprite(s));
    const AtlasRegion* r = atlas.find("dot");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->border[0], 1);
    EXPECT_FLOAT_EQ(r->u1 - r->u0, 2.0f / 64);
    auto px = [&](int x, int y) { return &atlas.pixels()[(static_cast<size_t>(y) * 64 + x) * 4]; };
    EXPECT_EQ(px(r->x, r->y)[0], 255);
    // One pixel left of the sprite repeats its left edge; one above repeats its top row.
    EXPECT_EQ(px(r->x - 1, r->y)[0], 255);
    EXPECT_EQ(px(r->x + 1, r->y - 1)[1], 255);
    EXPECT_EQ(atlas.find("other"), nullptr);
}

TEST(TextureAtlas, RefusesWhatDoesNotFit) {
    TextureAtlas atlas(32);
    SpriteImage big;
    big.name = "big";
    big.width = big.height = 40;
    big.rgba.assign(40 * 40 * 4, 255);
    EXPECT_FALSE(atlas.addSprite(big));
    SpriteImage broken;
    broken.name = "broken";
    broken.width = broken.height = 4;
    EXPECT_FALSE(atlas.addSprite(broken)); // no pixels
}

} // namespace
