// The desktop's pause and its keys, driven by SDL events handed to the pump
// as SDL would: window focus and minimising pause until the window returns,
// Escape closes the topmost pop-up or pauses, and the pause panel (the
// game's own prefab) takes the pointer until Resume is clicked.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/LoopTurn.h"
#include "engine/platform/PauseControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VisibleTexts.h"
#include "engine/view/Screen.h"
#include "SdlEvents.h"

using namespace engine;

namespace {

// Zeroing the event leaves key.repeat at 0, which makes it a fresh press and not a held key's
// repeat.
SDL_Event keyDown(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    return e;
}
SDL_Event padDown(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}
// Takes window pixels, bars included, and cuts them to whole numbers as SDL's integer fields
// require.
SDL_Event mouse(Uint32 type, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
    return e;
}

// Anchors that lie apart stretch the rectangle with its parent, and the size is then added to
// that; anchors that coincide pin it to a point, and the size is the full size.
RectTransform* rect(GameObject* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 size, Vec2 position) {
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return r;
}

// Wires a pump and a pause control to one world with a canvas for pop-ups. Events go in through
// the pump alone, and tests read the outcome from the pause, the input, `changes` and `closed`.
class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before every test, but the component registry is one shared instance, so the
        // UI types are registered once per process.
        static bool registered = false;
        if (!registered) registerUiComponents(ComponentRegistry::instance());
        registered = true;
        world.system<Content>().setContentDir(BR_CONTENT_DIR);
        world.system<UiSystem>();
        pump.setPixelSize(960, 540); // landscape: the frame is 304 x 540 from x 328
        // The pump keeps a plain pointer to the control, so whatever is set here must live as long
        // as the pump may use it.
        pump.setPause(&pause);
        pause.onChange = [this](bool p) { changes.push_back(p); };
        canvas = world.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    void frame() { world.step(1.0 / 60); }
    // A full-screen pop-up with a shade that takes presses and a button
    // named `button` in its top-right corner; a click hides the pop-up.
    GameObject* popUp(const std::string& name, const std::string& button = "BtnClose") {
        // A later pop-up becomes a later child of the canvas and so lies in front of the earlier
        // ones.
        GameObject* p = world.createObject(name, &canvas->transform());
        rect(p, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Makes the shade take presses, which is what covers the buttons of pop-ups behind it.
        p->addComponent<Image>()->raycastTarget = true;
        GameObject* b = world.createObject(button, &p->transform());
        rect(b, {1, 1}, {1, 1}, {120, 120}, {-80, -80});
        b->addComponent<Image>()->raycastTarget = true;
        // The name is captured by copy because the listener runs long after this call has
        // returned. Closing only hides the pop-up, so the captured pointer stays good.
        b->addComponent<Button>()->addListener([this, p, name] {
            closed.push_back(name);
            p->setActive(false);
        });
        return p;
    }
    // The window pixel over the centre of a UI object.
    Vec2 windowPointOf(GameObject& o) {
        // Lays the UI out now, so that the rectangle is current even if no frame has run since the
        // object appeared.
        world.system<UiSystem>().layout();
        const Vec2 c = UiSystem::uiWorldToScreen(o, o.transform().transformPoint(Vec3(UiSystem::localRectOf(o).center(), 0.0f)));
        // The UI works in frame pixels while events carry window pixels, so the frame's offset,
        // 328 in x here, is added back.
        return c + Vec2(static_cast<float>(pump.letterbox().x), static_cast<float>(pump.letterbox().y));
    }
    // Null when no panel is up or the prefab has no such button, so tests assert on it before
    // using it.
    GameObject* resume() {
        Transform* t = pause.panel() ? pause.panel()->transform().find("Frame/BtnResume") : nullptr;
        return t ? &t->gameObject() : nullptr;
    }

    World world;
    EventPump pump{world, nullptr};
    PauseControl pause{world, "Prefabs/UI/PanelPause"};
    Input& input = world.system<Input>();
    GameObject* canvas = nullptr;
    // Each value the pause control reported through onChange, in order.
    std::vector<bool> changes;
    std::vector<std::string> closed;
};

struct Step {
    SDL_Event event;
    // What paused() must answer straight after the event.
    bool paused;
};
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Lost focus, a minimised window and the player's own pause are separate reasons, and the game
// runs on only when none is left. That is why restoring a window that also lost focus does not
// resume yet, and why Escape cannot resume while focus is away.
TEST_F(Pause, WindowEventsAndPauseKeysPauseUntilTheirReasonIsGone) {
    const Sequence cases[] = {
        {"focus", {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true}, {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
        {"minimise", {{windowEvent(SDL_WINDOWEVENT_MINIMIZED), true}, {windowEvent(SDL_WINDOWEVENT_RESTORED), false}}},
        {"minimise and lose focus",
         {{windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
          {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
          {windowEvent(SDL_WINDOWEVENT_RESTORED), true},
          {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
        {"the player's pause outlasts a focus change",
         {{keyDown(SDL_SCANCODE_ESCAPE), true},
          {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
          {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true},
          {keyDown(SDL_SCANCODE_ESCAPE), false}}},
        {"pad start", {{padDown(SDL_CONTROLLER_BUTTON_START), true}, {padDown(SDL_CONTROLLER_BUTTON_START), false}}},
        {"pad back", {{padDown(SDL_CONTROLLER_BUTTON_B), true}, {padDown(SDL_CONTROLLER_BUTTON_B), false}}},
        {"escape resumes what start paused",
         {{padDown(SDL_CONTROLLER_BUTTON_START), true}, {keyDown(SDL_SCANCODE_ESCAPE), false}}},
        {"no key resumes a window without focus",
         {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
          {keyDown(SDL_SCANCODE_ESCAPE), true},
          {padDown(SDL_CONTROLLER_BUTTON_START), true},
          {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        // All sequences share one pause control. Each ends unpaused, so false is the right
        // starting state for the next.
        bool was = false;
        std::vector<bool> expectedChanges;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            pump.handle(c.steps[i].event);
            EXPECT_EQ(pause.paused(), c.steps[i].paused) << "after step " << i + 1;
            EXPECT_EQ(pause.panel() != nullptr, c.steps[i].paused) << "the panel shows while paused";
            // Builds the expected reports from the table: the states true, true, true, false give
            // just true, false, since repeats of a state are not reported.
            if (c.steps[i].paused != was) expectedChanges.push_back(c.steps[i].paused);
            was = c.steps[i].paused;
        }
        EXPECT_EQ(changes, expectedChanges) << "told once per change";
        frame(); // the panel put away
    }
}

// The loop's turn for every reason to pause: the world must not move on
// behind the pause panel, nor while nothing can be seen, and runs again once
// the reason is gone.
TEST_F(Pause, NoReasonToPauseLetsTheLoopStepTheWorld) {
    struct Case {
        const char* name;
        SDL_Event pause, resume;
        LoopTurn whilePaused;
    };
    SDL_Event background{}, foreground{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    const Case cases[] = {
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), LoopTurn::Hold},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED), LoopTurn::Wait},
        {"hidden page", windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN), LoopTurn::Wait},
        {"sent to the background", background, foreground, LoopTurn::Wait},
        {"the player's escape", keyDown(SDL_SCANCODE_ESCAPE), keyDown(SDL_SCANCODE_ESCAPE), LoopTurn::Hold},
        {"the pad's start", padDown(SDL_CONTROLLER_BUTTON_START), padDown(SDL_CONTROLLER_BUTTON_START), LoopTurn::Hold},
    };
    int steps = 0;
    auto step = [&](double dt) {
        ++steps;
        world.step(dt);
    };
    auto turn = [&] { return runLoopTurn(world, pump.minimized(), pause, step, 1.0 / 60); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps = 0;
        ASSERT_EQ(turn(), LoopTurn::Step);
        pump.handle(c.pause);
        const auto frameBefore = world.frameCount();
        const double timeBefore = world.time();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(turn(), c.whilePaused);
        EXPECT_EQ(world.frameCount(), frameBefore) << "the world ran on while paused";
        EXPECT_EQ(world.time(), timeBefore);
        EXPECT_EQ(steps, 1);
        pump.handle(c.resume);
        EXPECT_EQ(turn(), LoopTurn::Step);
        EXPECT_EQ(world.frameCount(), frameBefore + 1) << "the world runs again once the reason is gone";
        EXPECT_EQ(steps, 2);
    }
}

// Held, the loop still lays out the UI: the pause panel follows a new size.
TEST_F(Pause, AHeldTurnLaysOutThePausePanel) {
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    ASSERT_NE(resume(), nullptr);
    // Where the last layout put the button, without laying out again.
    auto laidOutAt = [](GameObject& o) { return o.transform().position(); };
    world.system<UiSystem>().layout();
    const Vec3 before = laidOutAt(*resume());
    pump.setPixelSize(540, 960);
    ASSERT_EQ(laidOutAt(*resume()), before);
    ASSERT_EQ(runLoopTurn(world, false, pause, [](double) { FAIL() << "stepped while paused"; }, 1.0 / 60), LoopTurn::Hold);
    EXPECT_NE(laidOutAt(*resume()), before) << "the panel follows the new size";
}

// The pause panel is held to the panels' sizes: buttons 48 dp each way and
// 8 dp apart, texts of 16 dp (a dp is a third of a reference pixel).
TEST_F(Pause, ThePanelsButtonsAndTextsAreBigEnoughToUse) {
    pump.setPixelSize(540, 960);
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    ASSERT_NE(pause.panel(), nullptr);
    UiSystem& ui = world.system<UiSystem>();
    ui.layout();
    const float dp = 1080.0f / static_cast<float>(world.system<Screen>().width()) / 3.0f;
    std::vector<UiSystem::PressTarget> buttons;
    for (const auto& t : ui.pressTargets())
        if (t.object->path().rfind("PanelPause/", 0) == 0) buttons.push_back(t);
    ASSERT_EQ(buttons.size(), 2u) << "Resume and Save replay";
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.object->path());
        EXPECT_GE(std::min(b.screen.width(), b.screen.height()) * dp, 48.0f);
    }
    const UiRect &a = buttons[0].screen, &b = buttons[1].screen;
    const float gap = std::max({b.min.y - a.max.y, a.min.y - b.max.y, b.min.x - a.max.x, a.min.x - b.max.x});
    EXPECT_GE(gap * dp, 8.0f);
    int texts = 0;
    for (const auto& t : visibleTexts(world)) {
        if (t.path.rfind("PanelPause/", 0) != 0 || t.color.a < 0.7f) continue;
        SCOPED_TRACE(t.path);
        EXPECT_GE(t.fontSizePx * dp, 16.0f);
        ++texts;
    }
    EXPECT_GE(texts, 4);
}

// Each Escape closes one pop-up, the front one first, and pauses only when none is left. Both
// hidden screens come later in the canvas, so a search that ignored visibility would meet them
// first.
TEST_F(Pause, EscapeClosesTheTopmostPopUpFirstThenPauses) {
    popUp("Behind");
    popUp("InFront");
    GameObject* map = world.createObject("Map", &canvas->transform());
    rect(map, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    map->setActive(false); // a hidden screen's way back is not pressed
    popUp("HiddenBack", "BtnBack")->setActive(false);
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(closed, (std::vector<std::string>{"InFront"}));
    EXPECT_FALSE(pause.paused());
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(closed, (std::vector<std::string>{"InFront", "Behind"}));
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(pause.paused()) << "nothing left to close";
    // Still two: the hidden pop-up's back button was not pressed on the way to the pause.
    EXPECT_EQ(closed.size(), 2u);
}

TEST_F(Pause, EscapePressesAWayBackAndLeavesAButtonThatCannotBePressed) {
    GameObject* back = popUp("Map", "BtnBack");
    GameObject* locked = popUp("Locked");
    // A button that is not interactable must not be pressed by Escape, although it is visible and
    // on top.
    locked->transform().find("BtnClose")->gameObject().getComponent<Button>()->setInteractable(false);
    // The locked pop-up covers the map: its close cannot be pressed, the map's way back is covered.
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(closed.empty());
    EXPECT_TRUE(pause.paused());
    // This press only resumes; with the locked pop-up then hidden, the next one reaches the map's
    // back button.
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    locked->setActive(false);
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_EQ(closed, (std::vector<std::string>{"Map"}));
    EXPECT_FALSE(back->activeSelf());
}

// Follows the pointer into a pause and out again. A press held as the pause begins has to end for
// the game, clicks during it belong to the panel, and the click on Resume must not leak into the
// next frame.
TEST_F(Pause, WhilePausedThePointerReachesOnlyThePanelAndResumeGoesOn) {
    GameObject* popup = popUp("Shop");
    // Held down through both Escape presses with no release sent, so the let-go seen below can
    // only come from the pause.
    pump.handle(mouse(SDL_MOUSEBUTTONDOWN, {480, 100}));
    frame();
    ASSERT_TRUE(input.getMouseButton(0));
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE)); // closes the shop
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE)); // pauses
    ASSERT_TRUE(pause.paused());
    ASSERT_FALSE(popup->activeSelf());
    frame();
    EXPECT_FALSE(input.getMouseButton(0)) << "what was held is let go as the pause begins";

    ASSERT_TRUE(resume());
    // Taken while the panel is up: after resuming, the button can no longer be looked up.
    const Vec2 at = windowPointOf(*resume());
    // A press beside Resume, released on it, is no click; the game sees neither.
    pump.handle(mouse(SDL_MOUSEBUTTONDOWN, at + Vec2(0, 120)));
    pump.handle(mouse(SDL_MOUSEBUTTONUP, at));
    frame();
    EXPECT_TRUE(pause.paused());
    EXPECT_FALSE(input.getMouseButton(0));
    EXPECT_FALSE(input.getMouseButtonUp(0));
    pump.handle(mouse(SDL_MOUSEBUTTONDOWN, at));
    pump.handle(mouse(SDL_MOUSEBUTTONUP, at));
    // Resuming happens within handle(), before any frame, and panel() is null from that moment.
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(pause.panel(), nullptr);
    frame();
    EXPECT_FALSE(input.getMouseButtonDown(0)) << "the click that resumed is not the game's";
}

// The keys' focus while paused: no frame ends, so the pause itself drops a
// focus on a button it covers (Space pressed it unseen) and the ring shows
// over the panel on its own buttons, which a key presses as a click does;
// pressing Resume resumes and drops the focus.
TEST_F(Pause, WhilePausedTheKeysFocusIsOnThePanelAndItsRingShows) {
    int saved = 0;
    pause.onButton("BtnSaveReplay", [&](GameObject&) { ++saved; });
    GameObject* gear = popUp("Main", "BtnGear");
    gear->transform().find("BtnGear")->gameObject().getComponent<Button>()->navigable = true;
    frame();
    KeyFocus& focus = world.system<KeyFocus>();
    pump.handle(keyDown(SDL_SCANCODE_TAB));
    ASSERT_NE(focus.focused(), nullptr);
    ASSERT_EQ(focus.focused()->name(), "BtnGear");

    pump.handle(keyDown(SDL_SCANCODE_ESCAPE)); // nothing to close: pauses
    ASSERT_TRUE(pause.paused());
    EXPECT_EQ(focus.focused(), nullptr) << "the covered button lost the focus";
    EXPECT_EQ(focus.ring(), nullptr);
    pump.handle(keyDown(SDL_SCANCODE_SPACE));
    EXPECT_TRUE(closed.empty()) << "Space pressed a button under the panel";
    EXPECT_TRUE(pause.paused());

    pump.handle(keyDown(SDL_SCANCODE_TAB));
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(focus.focused(), resume());
    ASSERT_NE(focus.ring(), nullptr);
    const Canvas* ringCanvas = focus.ring()->transform().parent()->gameObject().getComponent<Canvas>();
    ASSERT_NE(ringCanvas, nullptr);
    EXPECT_GT(ringCanvas->sortingOrder, pause.panel()->getComponent<Canvas>()->sortingOrder) << "drawn over the panel";

    // The panel's other buttons answer a key as they answer a click, once each.
    pump.handle(keyDown(SDL_SCANCODE_TAB));
    ASSERT_NE(focus.focused(), nullptr);
    ASSERT_EQ(focus.focused()->name(), "BtnSaveReplay");
    pump.handle(keyDown(SDL_SCANCODE_RETURN));
    EXPECT_EQ(saved, 1);
    const Vec2 at = windowPointOf(*focus.focused());
    pump.handle(mouse(SDL_MOUSEBUTTONDOWN, at));
    pump.handle(mouse(SDL_MOUSEBUTTONUP, at));
    EXPECT_EQ(saved, 2);
    EXPECT_TRUE(pause.paused());

    pump.handle(keyDown(SDL_SCANCODE_TAB));
    ASSERT_EQ(focus.focused(), resume());
    pump.handle(keyDown(SDL_SCANCODE_RETURN));
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(focus.focused(), nullptr);
    EXPECT_TRUE(closed.empty());
}

TEST_F(Pause, MCallsTheMuteSwitchOnceAPress) {
    int flips = 0;
    pump.onMute = [&] { ++flips; };
    pump.handle(keyDown(SDL_SCANCODE_M));
    SDL_Event repeat = keyDown(SDL_SCANCODE_M);
    // SDL sends repeated key-downs while a key is held and marks them with a nonzero repeat;
    // without this test a held M would keep flipping the switch.
    repeat.key.repeat = 1;
    pump.handle(repeat);
    SDL_Event up = keyDown(SDL_SCANCODE_M);
    up.type = SDL_KEYUP;
    pump.handle(up);
    EXPECT_EQ(flips, 1);
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    pump.handle(keyDown(SDL_SCANCODE_M));
    EXPECT_EQ(flips, 2) << "also while paused";
}

// When the panel's prefab cannot be loaded, the pause itself still works and Escape remains the
// way out, so the player is not stuck.
TEST_F(Pause, ABrokenPanelStillPausesWithoutOne) {
    PauseControl broken(world, "Prefabs/UI/NoSuchPanel");
    pump.setPause(&broken);
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(broken.paused());
    EXPECT_EQ(broken.panel(), nullptr);
    pump.handle(keyDown(SDL_SCANCODE_ESCAPE));
    EXPECT_FALSE(broken.paused());
    // `broken` is a local and dies at the end of this test, while the pump lives on in the
    // fixture, so the pump is pointed back at the fixture's control.
    pump.setPause(&pause);
}

} // namespace
