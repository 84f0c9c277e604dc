/*
 * Feeds hand-built SDL events into an EventPump and checks what the game then sees: pointer and
 * touch state in Input, application callbacks on a probe component, the Screen size and the pump's
 * quit flag. Events go in through handle, and frame() steps the World so that Input shows the
 * result. Keys and pads take one more stage, since held controls become a pointer press or drag
 * when applyPad runs, before the frame. The Pump fixture gives each test its own World and pump.
 * The last parts cover window shapes with bars, FrameClock's step limits and the player's KeyMap.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FrameClock.h"
#include "engine/platform/Letterbox.h"
#include "engine/ui/KeyMap.h"
#include "engine/view/Screen.h"
#include "SdlEvents.h"

using namespace engine;

namespace {

// Records the application events that reach components.
struct AppEvents : Component {
    // Kept in order of arrival, so a test can compare the whole sequence and catch a duplicate as
    // well as a missing event.
    std::vector<std::string> seen;
    void onApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void onApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void onApplicationQuit() override { seen.push_back("quit"); }
};

// Coordinates are window points, which the pump scales to pixels. The default source 0 stands for
// an ordinary mouse, while SDL_TOUCH_MOUSEID marks the mouse events SDL makes from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, so x = 0.5 on a 540-pixel window means
// pixel 270. A value below 0 or above 1 lies outside the window.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class Pump : public ::testing::Test {
protected:
    void SetUp() override {
        // At this size the portrait frame fills the window, so window pixels and frame pixels
        // agree unless a test sets another size.
        pump.setPixelSize(540, 960);
        probe = world.createObject("probe")->addComponent<AppEvents>();
    }
    // Button-down and button-up are read as changes within a frame, so tests call this between a
    // press and its release to see each one separately.
    void frame() { world.step(1.0 / 60); }
    // Must stay declared before the pump and the input reference, because members are built in
    // declaration order and both are initialised from the world.
    World world;
    EventPump pump{world, nullptr};
    Input& input = world.system<Input>();
    AppEvents* probe = nullptr;
};

TEST_F(Pump, TheMouseDrivesThePrimaryPointerInPixels) {
    pump.setPixelSize(1080, 1920, 2, 2); // a high-density screen: window points are two pixels
    pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    frame();
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // With two pixels to a point, the press at (100, 200) becomes (200, 400).
    EXPECT_EQ(input.mousePosition(), Vec2(200, 400));
    pump.handle(mouseButton(SDL_MOUSEBUTTONUP, 110, 200));
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(Pump, ATouchCountsOnceAndItsMadeUpMouseTwinIsIgnored) {
    pump.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    // The twin carries the same spot as the finger, 0.5 * 540 = 270 and 0.25 * 960 = 240, so only
    // its source id tells it apart from a real mouse press.
    pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).position, Vec2(270, 240)); // fractions of the window become pixels
    EXPECT_TRUE(input.getMouseButtonDown(0));
    // If this made-up release were obeyed, the primary pointer would come up while the finger
    // still rests on the screen.
    pump.handle(mouseButton(SDL_MOUSEBUTTONUP, 270, 240, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(input.getMouseButton(0)) << "the finger is still down";
    pump.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

TEST_F(Pump, EachFingerHasItsOwnTouchAndAFreedSlotIsReused) {
    // SDL finger ids are arbitrary 64-bit numbers and may be large or negative, so they can't
    // serve as the game's small touch numbers.
    pump.handle(finger(SDL_FINGERDOWN, 1000001, 0.1f, 0.1f));
    pump.handle(finger(SDL_FINGERDOWN, -5, 0.9f, 0.9f));
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_NE(input.touch(0).fingerId, input.touch(1).fingerId);
    pump.handle(finger(SDL_FINGERMOTION, -5, 0.8f, 0.9f));
    frame();
    EXPECT_FLOAT_EQ(input.touch(1).position.x, 0.8f * 540);
    pump.handle(finger(SDL_FINGERUP, 1000001, 0.1f, 0.1f));
    // Two frames go by so that the ended touch has left the list before the next finger lands.
    frame();
    frame();
    pump.handle(finger(SDL_FINGERDOWN, 42, 0.3f, 0.3f));
    frame();
    // Taking the minimum avoids relying on the order in which touches are listed. With no touches
    // at all it would stay at 2^30 and the check would fail.
    int lowest = 1 << 30;
    for (int i = 0; i < input.touchCount(); ++i) lowest = std::min(lowest, input.touch(i).fingerId);
    EXPECT_EQ(lowest, 0);
}

TEST_F(Pump, WindowEventsBecomeApplicationEvents) {
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); // once only
    pump.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(pump.minimized());
    pump.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(pump.quitRequested());
    pump.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
    // Closing the window is followed here by SDL_QUIT, and the two together must yield a single
    // quit callback.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.handle(quit);
    EXPECT_TRUE(pump.quitRequested());
    EXPECT_TRUE(world.hasQuit());
    // No frame has run in this test, so the callbacks must arrive during handle itself and not
    // wait for a world step.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus", "quit"}));
}

TEST_F(Pump, LosingFocusLetsGoOfAHeldButton) {
    pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    ASSERT_TRUE(input.getMouseButton(0));
    // No button-up event is sent: the loss of focus alone has to end the press.
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_FALSE(input.getMouseButton(0));
}

TEST_F(Pump, WithPointerInputOffOnlyWindowEventsCount) {
    pump.setPointerInput(false);
    pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    pump.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    frame();
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);
    pump.handle(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(pump.quitRequested());
}

// Only the scancode is filled in, so these tests work by the key's physical position and not by
// the character it types.
SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event padButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}
SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// One way to run and one way to steer, held for half a second at 540 x 960.
struct PadCase {
    const char* name;
    // The release lists let go of the run control alone. Steering stays held, which shows that it
    // can't keep the pointer down by itself.
    std::vector<SDL_Event> press, release; // run and steer held, then let go
    // In pixels, negative to the left.
    float dx;                              // pointer movement over the half second
};

// Combines the fixture with the parameter, so every case starts with a new world and pump.
class PadMapping : public Pump, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadMapping, RunHoldsThePointerAndSteeringDragsIt) {
    const PadCase& c = GetParam();
    for (const auto& e : c.press) pump.handle(e);
    // A step of zero seconds presses without dragging. Steering is already held, so a longer step
    // could move the pointer off the start area before it is read.
    pump.applyPad(0);
    frame();
    ASSERT_TRUE(input.getMouseButtonDown(0));
    const Vec2 start = input.mousePosition();
    EXPECT_EQ(start, Vec2(540 * PadControls::kPressX, 960 * PadControls::kPressY)) << "the start area";
    // Thirty steps of 1/60 s make the half second that dx is given for.
    for (int i = 0; i < 30; ++i) {
        pump.applyPad(1.0 / 60);
        frame();
        EXPECT_TRUE(input.getMouseButton(0));
    }
    EXPECT_NEAR(input.mousePosition().x - start.x, c.dx, 0.5f);
    for (const auto& e : c.release) pump.handle(e);
    // The release event only changes the held state; the pointer comes up when applyPad next looks
    // at it.
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_TRUE(input.getMouseButtonUp(0));
}

// Seconds times frame widths per second times the 540-pixel width. At one width per second this
// would be 270 pixels.
constexpr float kHalfSecond = 0.5f * PadControls::kSteerWidthsPerSecond * 540;

// Opposite arrows cancel to 0. The stick scales steering in proportion: -16384 of 32767 is about
// half speed to the left, while 4000, about 12 percent, counts as rest. A trigger value of 30000
// holds the run and 1000 lets it go. Case names become test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, PadMapping,
    ::testing::Values(
        PadCase{"SpaceAndRight", {key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)},
                {key(SDL_KEYUP, SDL_SCANCODE_SPACE)}, kHalfSecond},
        PadCase{"UpAndA", {key(SDL_KEYDOWN, SDL_SCANCODE_UP), key(SDL_KEYDOWN, SDL_SCANCODE_A)},
                {key(SDL_KEYUP, SDL_SCANCODE_UP)}, -kHalfSecond},
        PadCase{"SpaceAndD", {key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), key(SDL_KEYDOWN, SDL_SCANCODE_D)},
                {key(SDL_KEYUP, SDL_SCANCODE_SPACE)}, kHalfSecond},
        PadCase{"LeftAndRightCancel",
                {key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT)},
                {key(SDL_KEYUP, SDL_SCANCODE_SPACE)}, 0},
        PadCase{"PadAAndStickHalfLeft",
                {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), padAxis(SDL_CONTROLLER_AXIS_LEFTX, -16384)},
                {padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}, -kHalfSecond * 16384 / 32767},
        PadCase{"TriggerAndPadArrow",
                {padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000),
                 padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
                {padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1000)}, kHalfSecond},
        PadCase{"StickInsideTheDeadZoneRests",
                {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), padAxis(SDL_CONTROLLER_AXIS_LEFTX, 4000)},
                {padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pump, KeysLeaveAMouseHeldPointerAloneAndFocusLossLetsGoOfThem) {
    pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_EQ(input.mousePosition(), Vec2(100, 200)) << "the mouse keeps the pointer";
    EXPECT_FALSE(pump.padControls().pressing());
    // Space has had no key-up, so once the mouse lets go the next applyPad can take over the
    // pointer.
    pump.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 200));
    frame();
    pump.applyPad(1.0 / 60); // Space still held: now it presses
    frame();
    EXPECT_TRUE(pump.padControls().pressing());
    pump.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_FALSE(pump.padControls().running());
    // Run again after the focus loss to show that Space, which never sent a key-up, doesn't press
    // the pointer a second time.
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_FALSE(input.getMouseButton(0));
}

// A window of any shape: the game's screen is the portrait frame inside it,
// presses and touches land in frame pixels, and the bars beside it take none.
TEST_F(Pump, TheGameSeesThePortraitFrameOfAnyWindow) {
    struct Size {
        int w, h;
        Vec2 barPoint; // a window pixel on a bar (none when the frame fills the window)
    };
    const Size cases[] = {{540, 960, {-1, -1}}, {960, 540, {100, 270}}, {800, 800, {790, 400}}, {400, 1000, {200, 990}}};
    for (const Size& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        pump.setPixelSize(c.w, c.h);
        const Letterbox box = Letterbox::fit(c.w, c.h);
        EXPECT_EQ(world.system<Screen>().width(), box.width);
        EXPECT_EQ(world.system<Screen>().height(), box.height);
        // A quarter of the way across and down the frame, by mouse and by finger.
        const Vec2 inFrame(box.width * 0.25f, box.height * 0.25f);
        // Adding the frame's offset turns frame pixels into window pixels, the form in which
        // events arrive.
        const Vec2 window = inFrame + Vec2(static_cast<float>(box.x), static_cast<float>(box.y));
        // The casts drop the fraction of a pixel, which is why the positions below are compared
        // within one pixel.
        pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(window.x), static_cast<int>(window.y)));
        frame();
        ASSERT_TRUE(input.getMouseButton(0));
        EXPECT_NEAR(input.mousePosition().x, inFrame.x, 1.0f);
        EXPECT_NEAR(input.mousePosition().y, inFrame.y, 1.0f);
        pump.handle(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(window.x), static_cast<int>(window.y)));
        frame();
        // Fractions are taken of the whole window, bars included, not of the frame.
        pump.handle(finger(SDL_FINGERDOWN, 5, window.x / c.w, window.y / c.h));
        frame();
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_NEAR(input.touch(0).position.x, inFrame.x, 1.0f);
        EXPECT_NEAR(input.touch(0).position.y, inFrame.y, 1.0f);
        pump.handle(finger(SDL_FINGERUP, 5, window.x / c.w, window.y / c.h));
        frame();
        // A second frame clears the ended touch, so the bar check below and the next case start
        // from a count of zero.
        frame();
        if (c.barPoint.x < 0) continue;
        // Guards the table itself: a point inside the frame would make the checks below
        // meaningless.
        ASSERT_FALSE(box.contains(c.barPoint));
        pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.barPoint.x), static_cast<int>(c.barPoint.y)));
        pump.handle(finger(SDL_FINGERDOWN, 6, c.barPoint.x / c.w, c.barPoint.y / c.h));
        frame();
        EXPECT_FALSE(input.getMouseButton(0)) << "a press on a bar";
        EXPECT_EQ(input.touchCount(), 0);
        pump.handle(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(c.barPoint.x), static_cast<int>(c.barPoint.y)));
        pump.handle(finger(SDL_FINGERUP, 6, c.barPoint.x / c.w, c.barPoint.y / c.h));
        frame();
        EXPECT_FALSE(input.getMouseButtonUp(0)) << "nor its release";
        frame();
    }
}

// A press that began in the frame ends wherever the button comes up: on a
// bar beside the frame or outside the window, or the crowd would run on.
TEST_F(Pump, AReleaseOnABarOrOutsideTheWindowEndsAPressBegunInTheFrame) {
    struct Case {
        const char* where;
        int w, h;
        Vec2 release; // window pixels
    };
    const Case cases[] = {{"left bar", 960, 540, {20, 270}},       {"right bar", 960, 540, {950, 300}},
                          {"bottom bar", 400, 1000, {200, 995}},   {"left of the window", 540, 960, {-30, 400}},
                          {"below the window", 540, 960, {270, 1100}}, {"far corner", 960, 540, {2000, -500}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        pump.setPixelSize(c.w, c.h);
        const Letterbox box = Letterbox::fit(c.w, c.h);
        ASSERT_FALSE(box.contains(c.release));
        // Halfway across and three quarters down the frame, offset into the window. When the frame
        // fills 540 x 960 this is (270, 720).
        const int cx = box.x + box.width / 2, cy = box.y + box.height * 3 / 4;
        pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, cx, cy));
        frame();
        ASSERT_TRUE(input.getMouseButton(0));
        pump.handle(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(c.release.x), static_cast<int>(c.release.y)));
        frame();
        EXPECT_TRUE(input.getMouseButtonUp(0)) << "the release reaches the game";
        EXPECT_FALSE(input.getMouseButton(0)) << "the pointer is no longer held";
        // Lets the button-up pass before the same case is repeated with a finger.
        frame();

        pump.handle(finger(SDL_FINGERDOWN, 9, static_cast<float>(cx) / c.w, static_cast<float>(cy) / c.h));
        frame();
        ASSERT_EQ(input.touchCount(), 1);
        // These fractions can leave the 0 to 1 range: -30 / 540 is about -0.06 and 1100 / 960
        // about 1.15. The touch must end all the same.
        pump.handle(finger(SDL_FINGERUP, 9, c.release.x / c.w, c.release.y / c.h));
        frame();
        frame();
        EXPECT_EQ(input.touchCount(), 0) << "the finger's touch ends too";
    }
}

// Keys and pads press in the frame's lower middle, whatever the window.
TEST_F(Pump, KeysPressInTheFrameOfAWideWindow) {
    pump.setPixelSize(960, 540);
    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    pump.applyPad(0);
    frame();
    const Letterbox box = Letterbox::fit(960, 540);
    // The position is relative to the frame's own corner, so the bars' width doesn't enter into
    // it.
    EXPECT_EQ(input.mousePosition(), Vec2(box.width * PadControls::kPressX, box.height * PadControls::kPressY));
}

TEST(FrameClock, MeasuredStepsAreClampedToATenthOfASecond) {
    // Pairs of measured and expected seconds: 0.5 is cut to 0.1, 0.1 itself passes unchanged, and
    // a negative step becomes 0 so that time can't run backwards.
    const std::pair<double, double> cases[] = {{0.016, 0.016}, {0.1, 0.1}, {0.5, 0.1}, {30.0, 0.1}, {-1.0, 0.0}};
    for (auto [in, out] : cases) EXPECT_DOUBLE_EQ(FrameClock::clampStep(in), out) << in;
    FrameClock clock;
    EXPECT_NEAR(clock.tick(), 1.0 / 60, 1e-9); // the first frame has nothing to measure
    // Real time passes between the two ticks, so only the upper limit can be checked.
    EXPECT_LE(clock.tick(), FrameClock::kMaxStep);
}

} // namespace

// The player's key map decides what a key does; Escape stays back whatever
// the map, and while a key is awaited the next press is the map's, not the game's.
TEST_F(Pump, KeysGoThroughThePlayersMapAndACaptureTakesTheNextPress) {
    KeyMap& keys = world.system<KeyMap>();
    keys.bind(KeyAction::Run, "W");
    // Space runs in the tests above, where nothing is bound, so giving it to another action shows
    // that the map overrides that meaning.
    keys.bind(KeyAction::Sound, "Space");
    int mutes = 0;
    // The callback holds a reference to a local while the pump belongs to the fixture, so no key
    // may be handled after the test body ends.
    pump.onMute = [&] { ++mutes; };

    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_EQ(mutes, 1) << "Space is the sound switch now";
    EXPECT_FALSE(pump.padControls().running());
    pump.handle(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_TRUE(input.getMouseButton(0)) << "W runs";
    // W has to be up and the pointer released first, or the check during the capture couldn't tell
    // an old press from a new one.
    pump.handle(key(SDL_KEYUP, SDL_SCANCODE_W));
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_FALSE(input.getMouseButton(0));

    std::vector<std::string> got;
    keys.beginCapture([&](const std::string& k) { got.push_back(k); });
    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    pump.applyPad(1.0 / 60);
    frame();
    EXPECT_FALSE(input.getMouseButton(0)) << "the awaited key does not run";
    pump.handle(key(SDL_KEYUP, SDL_SCANCODE_W));
    // A capture takes one press and is then over, so waiting for another key needs a new call.
    keys.beginCapture([&](const std::string& k) { got.push_back(k); });
    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    // Comes after Escape has ended the wait, so it must not add a third entry to the list.
    pump.handle(key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER));
    EXPECT_EQ(got, (std::vector<std::string>{"W", ""})) << "Escape cancels the wait and is given to nobody";
    EXPECT_FALSE(keys.capturing());
}
