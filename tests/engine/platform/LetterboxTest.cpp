#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"

using namespace engine;

namespace {

struct Fit {
    int windowW, windowH;
    int x, y, w, h;
};

TEST(Letterbox, ThePortraitFrameIsTheLargestNineBySixteenCentredInTheWindow) {
    const Fit cases[] = {
        {540, 960, 0, 0, 540, 960},      // the default window: no bars
        {1080, 1920, 0, 0, 1080, 1920},  // the reference size
        {960, 540, 328, 0, 304, 540},    // landscape: bars left and right
        {1280, 1024, 352, 0, 576, 1024}, // a 5:4 screen
        {800, 800, 175, 0, 450, 800},    // square
        {400, 1000, 0, 144, 400, 711},   // taller than portrait: bars above and below
        {541, 960, 0, 0, 540, 960},      // one pixel too wide: the odd pixel is a bar on the right
        {1, 1, 0, 0, 1, 1},              // too small for a frame: still one pixel
        {0, 0, 0, 0, 1, 1},              // minimised to nothing
    };
    for (const Fit& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        const Letterbox b = Letterbox::fit(c.windowW, c.windowH);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.width, c.w);
        EXPECT_EQ(b.height, c.h);
        EXPECT_EQ(b.fills(), c.x == 0 && c.y == 0 && c.w == c.windowW && c.h == c.windowH);
    }
}

TEST(Letterbox, WindowPixelsMapIntoTheFrameAndTheBarsAreOutsideIt) {
    const Letterbox b = Letterbox::fit(960, 540); // frame at x 328, 304 wide
    struct Point {
        Vec2 window, frame;
        bool inside;
    };
    const Point cases[] = {
        {{328, 0}, {0, 0}, true},          // the frame's top-left corner
        {{480, 270}, {152, 270}, true},    // the middle of the window
        {{631.5f, 539}, {303.5f, 539}, true},
        {{632, 270}, {304, 270}, false},   // the first pixel of the right bar
        {{327.5f, 270}, {-0.5f, 270}, false},
        {{10, 10}, {-318, 10}, false},
    };
    for (const Point& p : cases) {
        EXPECT_EQ(b.toFrame(p.window), p.frame) << p.window.x << ", " << p.window.y;
        EXPECT_EQ(b.contains(p.window), p.inside) << p.window.x << ", " << p.window.y;
    }
    const Letterbox tall = Letterbox::fit(400, 1000); // frame from y 144, 711 high
    EXPECT_EQ(tall.toFrame({200, 144}), Vec2(200, 0));
    EXPECT_FALSE(tall.contains({200, 143}));
    EXPECT_TRUE(tall.contains({200, 854}));
    EXPECT_FALSE(tall.contains({200, 855}));
}

} // namespace
