/*
 * Checks how the construction map's camera is clamped to the map, panned by one finger, zoomed by
 * two fingers or the wheel, and glided to a building. Each test starts from a built scene and map
 * that has run one frame, then gives input or a command, steps frames, and reads the camera's
 * position and orthographicSize. The expected values are worked out from map edges at 10 and 15
 * either side of zero and a starting size of 5. The size is half the view's height, so half its
 * width is size times aspect.
 */
#include "ConstructionFixture.h"

namespace {

// A 20 x 30 map; the screen is 1080 x 1920, so the aspect is 0.5625.
class MapCamera : public ConstructionFixture {
public:
    void SetUp() override {
        ConstructionFixture::SetUp();
        buildScene(false);
        buildMap();
        // Some tests read zoom or call clampCamera without stepping a frame themselves, so this is
        // the only frame that runs before them.
        frames(1);
    }
    engine::Vec3 camPos() const { return cam->transform().position(); }
    engine::Vec3 worldUnder(engine::Vec2 screen) const { return cam->screenToWorldPoint({screen.x, screen.y, 0}); }
};

TEST_F(MapCamera, TheMapEdgesComeFromItsImage) {
    EXPECT_FLOAT_EQ(zoom->mapMinX, -10);
    EXPECT_FLOAT_EQ(zoom->mapMaxX, 10);
    EXPECT_FLOAT_EQ(zoom->mapMinY, -15);
    EXPECT_FLOAT_EQ(zoom->mapMaxY, 15);
}

TEST_F(MapCamera, TheClampKeepsTheViewOnTheMapAtEveryZoom) {
    struct Case {
        float size;
        engine::Vec3 target, expected;
    } cases[] = {
        {5, {0, 0, -10}, {0, 0, -10}},
        {5, {100, 100, -10}, {10 - 5 * 0.5625f, 10, -10}},
        {5, {-100, -100, -3}, {-10 + 5 * 0.5625f, -10, -3}},
        {8, {100, 100, -10}, {10 - 8 * 0.5625f, 7, -10}},
        // Narrower than the view: the lower bound wins below it, else the upper.
        {20, {-100, -100, -10}, {-10 + 20 * 0.5625f, 5, -10}},
        {20, {100, 100, -10}, {10 - 20 * 0.5625f, -5, -10}},
    };
    for (const Case& c : cases) {
        // Set before the call, because the clamp depends on the current size. At 5 half the width
        // is 2.8125, so x stops at 7.1875 and y at 10. At 20 half the width is 11.25 and the
        // bounds cross: a target of -100 gives x 1.25, and 100 gives -1.25.
        cam->orthographicSize = c.size;
        const engine::Vec3 p = zoom->clampCamera(c.target);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4) << c.size;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4) << c.size;
        EXPECT_FLOAT_EQ(p.z, c.expected.z);
    }
}

TEST_F(MapCamera, APanKeepsTheGrabbedPointUnderTheFinger) {
    const engine::Vec3 grabbed = worldUnder({540, 960});
    press(540, 960);
    // The press gets a frame of its own, so that the pan grabs the point at (540, 960) and not
    // where the finger goes next.
    frames(1);
    move(340, 700);
    frames(1);
    const engine::Vec3 now = worldUnder({340, 700});
    EXPECT_NEAR(now.x, grabbed.x, 1e-3);
    EXPECT_NEAR(now.y, grabbed.y, 1e-3);
    // The camera moves against the finger, and screen y grows downwards, so this drag pushes it
    // right and down until both edges stop it.
    move(-5000, -5000);
    frames(1);
    EXPECT_NEAR(camPos().x, 10 - 5 * 0.5625f, 1e-4) << "stops at the map's edge";
    EXPECT_NEAR(camPos().y, -10, 1e-4);
    release(-5000, -5000);
    frames(1);
}

TEST_F(MapCamera, APinchApartZoomsInAndTogetherZoomsOut) {
    input().touchBegan(0, {400, 960});
    input().touchBegan(1, {680, 960});
    frames(1);
    input().touchMoved(0, {300, 960});
    input().touchMoved(1, {780, 960});
    frames(1);
    // Apart by 200 px: 200 x 0.1 x 1/60 smaller.
    EXPECT_NEAR(cam->orthographicSize, 5 - 200 * 0.1f / 60, 1e-4);
    // Each step closes the gap by 20 px. The 480 px are used up after 24 steps, which brings the
    // size to about 5.47; then the fingers cross and part by 120 px, so it ends near 5.27.
    for (int i = 0; i < 30; ++i) {
        input().touchMoved(0, {300.0f + 10 * (i + 1), 960});
        input().touchMoved(1, {780.0f - 10 * (i + 1), 960});
        frames(1);
    }
    EXPECT_GT(cam->orthographicSize, 5.0f) << "closer again zooms out";
    input().touchEnded(0, {0, 0});
    input().touchEnded(1, {0, 0});
    frames(1);
}

TEST_F(MapCamera, AZoomOutClampsToMaxZoomWithThePositionClampedAtTheOldSize) {
    cam->transform().setPosition({100, 100, -10});
    input().touchBegan(0, {0, 0});
    input().touchBegan(1, {1080, 1920});
    frames(1);
    input().touchMoved(0, {530, 950});
    input().touchMoved(1, {550, 970});
    frames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
    // The position is clamped with the size before maxZoom limits it: about 8.63, which gives x
    // near 5.15. The limited size of 8 would give 5.5.
    const float sizeUsed = 5 + glm::length(engine::Vec2(1060, 1900)) * 0.1f / 60;
    EXPECT_NEAR(camPos().x, 10 - sizeUsed * 0.5625f, 1e-3);
}

TEST_F(MapCamera, LiftingOneFingerOfAPinchStartsAFreshPanWithoutAJump) {
    input().touchBegan(0, {400, 960});
    input().touchBegan(1, {680, 960});
    frames(1);
    input().touchEnded(0, {400, 960});
    frames(1);
    // The remaining finger rests at (680, 960) before the grabbed point is read, so the pan is
    // measured from there.
    frames(1);
    const engine::Vec3 before = camPos();
    const engine::Vec3 grabbed = worldUnder({680, 960});
    input().touchMoved(1, {600, 900});
    frames(1);
    EXPECT_NE(camPos(), before);
    const engine::Vec3 now = worldUnder({600, 900});
    EXPECT_NEAR(now.x, grabbed.x, 1e-3);
    EXPECT_NEAR(now.y, grabbed.y, 1e-3);
}

TEST_F(MapCamera, TheOpenPopUpFreezesTheCamera) {
    manager->isOpenPupupUpgrade = true;
    const engine::Vec3 before = camPos();
    press(540, 960);
    frames(1);
    move(100, 100);
    frames(1);
    input().scroll(3);
    frames(1);
    EXPECT_EQ(camPos(), before);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
}

TEST_F(MapCamera, TheMouseWheelZoomsWithinTheBounds) {
    input().scroll(1);
    frames(1);
    EXPECT_NEAR(cam->orthographicSize, 5 - 0.8f, 1e-5) << "up zooms in";
    input().scroll(-100);
    frames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
    frames(1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f) << "a notch counts once";
}

// A window wider than tall fits less of the map than maxZoom: the view stops
// growing where it would show past the map's edge, wherever it is panned.
TEST_F(MapCamera, AWideWindowStopsZoomingOutAtTheMapsEdge) {
    struct Case {
        int width, height;
        float size; // the largest size that fits
    } cases[] = {
        {1080, 1920, 8.0f},       // portrait: maxZoom
        {1920, 1080, 10 / (1920.0f / 1080)},
        {3000, 1000, 10 / 3.0f},  // below minZoom: the map wins
    };
    // The size that fits is the smallest of maxZoom, 15 and 10 / aspect. For 1920 x 1080 that is
    // 10 / 1.778 = 5.625.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        input().setScreenSize(c.width, c.height);
        cam->transform().setPosition({100, -100, -10});
        // Each case starts from the size the last one left. At 0.8 a notch this asks for 80 more,
        // enough to reach the limit from there.
        input().scroll(-100);
        frames(1);
        EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4);
        const float halfW = cam->orthographicSize * cam->aspect();
        EXPECT_LE(camPos().x + halfW, 10 + 1e-4);
        EXPECT_GE(camPos().x - halfW, -10 - 1e-4);
        EXPECT_GE(camPos().y - cam->orthographicSize, -15 - 1e-4);
    }
}

// A bought building stops above the screen's middle, clear of the bottom buttons.
TEST_F(MapCamera, TheGlideStopsBelowTheBuildingByTheFrameLift) {
    // The lift is a share of the orthographic size: 0.3 x 5 = 1.5, so the camera stops at y 1.5
    // for a plot at y 3.
    manager->frameLift = 0.3f;
    manager->moveCamera(typeConstruction::Market); // its plot is at (4, 3)
    seconds(1);
    EXPECT_NEAR(camPos().x, 4, 0.1f);
    EXPECT_NEAR(camPos().y, 3 - 0.3f * 5, 0.1f);
}

} // namespace
