/*
 * Feeds pointer, touch and focus events to Input and checks the state it shows after each frame.
 * Events are queued as they arrive and take effect in World::step, so every check follows the
 * order feed, step, read. Mouse and fingers drive the same primary button, and a held mouse in
 * turn appears as a touch. Positions stay in screen pixels, while the mouse axes are scaled to a
 * reference height.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/view/Screen.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public ::testing::Test {
protected:
    void frame() { world.step(1.0 / 60.0); }

    engine::World world;
    // Refers to a system inside world, so world has to be declared, and thus constructed, first.
    Input& input = world.system<Input>();
};

struct Flags {
    bool held, down, up;
    bool operator==(const Flags&) const = default;
};

// Only makes failure messages readable, for example "held down" or "- up".
std::string show(const Flags& f) {
    return std::string(f.held ? "held" : "-") + (f.down ? " down" : "") + (f.up ? " up" : "");
}

// Each frame: the events fed before it, then the flags it must show.
TEST_F(InputTest, PrimaryButtonFlagsPerFrame) {
    using Feed = std::function<void(Input&)>;
    const Vec2 p(500, 900);
    const Feed down = [p](Input& i) { i.pointerDown(p); };
    const Feed up = [p](Input& i) { i.pointerUp(p); };
    const Feed fingerDown = [p](Input& i) { i.touchBegan(3, p); };
    const Feed fingerUp = [p](Input& i) { i.touchEnded(3, p); };
    const Feed otherDown = [p](Input& i) { i.touchBegan(4, p); };
    const Feed otherUp = [p](Input& i) { i.touchEnded(4, p); };
    struct Frame {
        std::vector<Feed> feed;
        Flags want;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Flags none{false, false, false}, pressed{true, true, false}, held{true, false, false},
        released{false, false, true};
    // A frame shows at most one change of the button, and later ones wait. Down, up, down fed
    // together shows pressed in frame 0, released in frame 1 and pressed again in frame 2, so a
    // quick tap is never lost.
    const Case cases[] = {
        {"press, hold, release", {{{down}, pressed}, {{}, held}, {{}, held}, {{up}, released}, {{}, none}}},
        {"press and release within one frame", {{{down, up}, pressed}, {{}, released}, {{}, none}}},
        {"release and press again within one frame", {{{down}, pressed}, {{up, down}, released}, {{}, pressed}, {{}, held}}},
        {"three changes within one frame", {{{down, up, down}, pressed}, {{}, released}, {{}, pressed}}},
        {"release without a press", {{{up}, none}, {{}, none}}},
        {"a second press while held is a move", {{{down}, pressed}, {{down}, held}, {{up}, released}}},
        {"a finger drives it like the mouse", {{{fingerDown}, pressed}, {{}, held}, {{fingerUp}, released}, {{}, none}}},
        {"a tap within one frame", {{{fingerDown, fingerUp}, pressed}, {{}, released}, {{}, none}}},
        {"only the first finger drives it",
         {{{fingerDown}, pressed}, {{otherDown}, held}, {{fingerUp}, released}, {{otherUp}, none}}},
        {"a finger after the first lifts drives it",
         {{{fingerDown}, pressed}, {{fingerUp, otherDown}, released}, {{}, pressed}, {{otherUp}, released}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps a held button or queued event from leaking into the
        // next.
        engine::World w;
        Input& in = w.system<Input>();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (auto& feed : c.frames[f].feed) feed(in);
            w.step(1.0 / 60.0);
            const Flags got{in.getMouseButton(0), in.getMouseButtonDown(0), in.getMouseButtonUp(0)};
            EXPECT_EQ(got, c.frames[f].want) << "frame " << f << ": " << show(got) << ", want " << show(c.frames[f].want);
        }
        // Each case must list enough frames to play out its queued changes, or this fails.
        EXPECT_EQ(in.pendingEventCount(), 0u);
    }
}

TEST_F(InputTest, OtherButtonsAreNeverDown) {
    input.pointerDown({10, 10});
    frame();
    EXPECT_TRUE(input.getMouseButton(0));
    EXPECT_FALSE(input.getMouseButton(1));
    EXPECT_FALSE(input.getMouseButtonDown(1));
    // An index out of range, even a negative one, reads as not held and does not throw.
    EXPECT_FALSE(input.getMouseButton(-1));
}

// The same drag in reference pixels gives the same axis at every window
// size: 0.1 units per reference pixel, movement since the previous frame.
TEST_F(InputTest, MouseAxisIsInReferencePixels) {
    struct Case {
        int width, height;
    };
    const Case sizes[] = {{1080, 1920}, {540, 960}, {720, 1600}, {1920, 1080}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::World w;
        Input& in = w.system<Input>();
        in.setScreenSize(s.width, s.height);
        // Only the height sets the scale, in landscape too. At 540x960 it is 0.5, so 30 reference
        // pixels are 15 screen pixels.
        const float px = s.height / 1920.0f; // screen pixels per reference pixel
        const Vec2 start(s.width * 0.5f, s.height * 0.6f);
        in.pointerDown(start);
        w.step(1.0 / 60);
        EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);

        // 30 reference pixels to the left in two moves, and 10 up.
        in.pointerMove(start + Vec2(-12 * px, 0));
        // Moves within a frame do not add up as separate offsets; the last position counts: -30 *
        // 0.1 = -3. Screen y grows downwards, so moving up by 10 gives +1 on "Mouse Y".
        in.pointerMove(start + Vec2(-30 * px, -10 * px));
        w.step(1.0 / 60);
        EXPECT_NEAR(in.getAxis("Mouse X"), -3.0f, 1e-4f);
        EXPECT_NEAR(in.getAxis("Mouse Y"), 1.0f, 1e-4f);

        w.step(1.0 / 60); // no movement this frame
        EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.0f);

        in.pointerMove(start + Vec2(-20 * px, -10 * px));
        // The previous frame ended at -30 and the release is at -10, so the axis shows 20 * 0.1 =
        // 2. Without the release's position it would be 1.
        in.pointerUp(start + Vec2(-10 * px, -10 * px)); // the release's own movement counts
        w.step(1.0 / 60);
        EXPECT_NEAR(in.getAxis("Mouse X"), 2.0f, 1e-4f);
    }
}

TEST_F(InputTest, PressJumpIsNoMovement) {
    input.pointerMove({900, 500}); // hovering far away
    frame();
    // Movement is measured from the press, not from the hover position. The jump from 900 to 100
    // would otherwise swamp the 10 pixels dragged, which give 1.0.
    input.pointerDown({100, 500});
    input.pointerMove({110, 500});
    frame();
    EXPECT_NEAR(input.getAxis("Mouse X"), 1.0f, 1e-5f);
    // The press position stays put while the mouse position follows the drag.
    EXPECT_EQ(input.pressPosition(), Vec2(100, 500));
    EXPECT_EQ(input.mousePosition(), Vec2(110, 500));
}

TEST_F(InputTest, TouchesCarryPhasesAndMovement) {
    input.touchBegan(7, {100, 100});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 7);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(0, 0));

    input.touchBegan(8, {300, 300});
    input.touchMoved(7, {104, 90});
    // Both moves merge into one Moved phase whose delta runs from the last frame's position: (110,
    // 80) - (100, 100) = (10, -20).
    input.touchMoved(7, {110, 80});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(10, -20));
    EXPECT_EQ(input.touch(1).fingerId, 8);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(0, 0));

    input.touchEnded(7, {115, 80});
    frame();
    ASSERT_EQ(input.touchCount(), 2); // an ending touch is still seen in its last frame
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(0).position, Vec2(115, 80));
    // The ended touch is dropped now, and finger 8 slides from index 1 to 0. Indices are not
    // stable across frames; fingerId is what identifies a touch.
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 8);
    EXPECT_THROW(input.touch(1), std::out_of_range);
    EXPECT_THROW(input.touch(-1), std::out_of_range);
}

TEST_F(InputTest, HeldMouseShowsAsATouch) {
    input.pointerMove({50, 50});
    frame();
    EXPECT_EQ(input.touchCount(), 0); // hovering is no touch
    input.pointerDown({50, 50});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, Input::kMouseFingerId);
    input.pointerMove({60, 40});
    frame();
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(10, -10));
    input.pointerUp({60, 40});
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, BadFeedsAndNamesAreRefusedWithAMessage) {
    // Empties the log so that the count below covers this test alone.
    engine::Log::take();
    input.touchBegan(-3, {1, 1});
    input.pointerDown({std::nanf(""), 5});
    input.setScreenSize(0, 100);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getMouseButton(0));
    // The refused size must leave the default height in place.
    EXPECT_EQ(world.system<engine::Screen>().height(), 1920);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    // Asked twice on purpose: an unknown axis reads 0 each time but is reported once. With the
    // three refused feeds that makes four lines, the axis last.
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    const auto lines = engine::Log::take();
    ASSERT_EQ(lines.size(), 4u) << "one line per refusal, one for the unknown axis";
    EXPECT_NE(lines[0].find("finger id -3"), std::string::npos);
    EXPECT_NE(lines[3].find("\"Horizontal\""), std::string::npos);
}

TEST_F(InputTest, ReleaseAllLiftsEverythingWhereItIs) {
    input.pointerDown({10, 10});
    input.touchBegan(1, {20, 20});
    frame();
    input.pointerMove({15, 15});
    input.touchBegan(2, {30, 30}); // still queued when focus goes
    input.releaseAll();
    // Several frames are needed because queued changes may be spread over more than one.
    frame();
    frame();
    frame();
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);
    // The move to (15, 15) was still queued at releaseAll(), yet the release happens there and not
    // at the press position.
    EXPECT_EQ(input.releasePosition(), Vec2(15, 15));
}

} // namespace
