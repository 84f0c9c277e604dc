#include <gtest/gtest.h>

#include "engine/render/AtlasPacker.h"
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
