/*
 * Drives keyboard focus over UI buttons and checks which button holds it, where its ring is drawn
 * and which buttons get clicked. Each test builds canvases with the fixture, runs a frame, then
 * sends keys and compares names with focused() and the clicks list. With no ring showing, a moving
 * key or Enter only brings the ring up on the first button; later keys move it or press. The last
 * test enters one level higher, through routeKey, which offers a key to the focus before the run
 * control gets it.
 */
#include "UiFixture.h"

#include "engine/input/PadControls.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/KeyRouting.h"

namespace uitest {
namespace {

using engine::UiKey;

class Focus : public UiTest {
protected:
    // Fetched from the world at each call, so it is the same object that routeKey acts on in the
    // last test.
    engine::KeyFocus& focus() { return world.system<engine::KeyFocus>(); }
    // An empty string stands for no focus, which keeps the comparisons below to plain names.
    std::string focused() {
        GameObject* f = focus().focused();
        return f ? f->name() : "";
    }
    // A panel of two rows: A B C over a wide D.
    GameObject* panel() {
        GameObject* hud = canvas("Hud");
        button("A", hud, {-300, 200}, {200, 100});
        button("B", hud, {0, 210}, {200, 100}); // a little higher: still the same row
        button("C", hud, {300, 200}, {200, 100});
        button("D", hud, {0, -100}, {600, 120});
        frame();
        return hud;
    }
};

TEST_F(Focus, TheFirstKeyShowsTheRingThenTabAndArrowsMoveInLayoutOrder) {
    panel();
    struct Step {
        UiKey key;
        const char* then;
    };
    // One continuous walk: each step starts where the one before ended, so a row cannot be moved
    // or dropped alone. Down from C reaches D because D spans -300 to 300 and C starts at 200; Up
    // from D picks B, whose centre is also at 0.
    const Step steps[] = {
        {UiKey::Right, "A"},   // shown on the first button, not moved
        {UiKey::Next, "B"},    {UiKey::Next, "C"},     {UiKey::Next, "D"},
        {UiKey::Next, "A"},    // wraps
        {UiKey::Previous, "D"}, {UiKey::Up, "B"},      // straight above the wide button
        {UiKey::Right, "C"},   {UiKey::Right, "C"},    // nothing further right
        {UiKey::Down, "D"},    {UiKey::Left, "D"},     // nothing on its left
    };
    for (const Step& s : steps) {
        // A key with nowhere to go, such as Right on C, is still reported as taken.
        EXPECT_TRUE(focus().key(s.key));
        EXPECT_EQ(focused(), s.then);
    }
    GameObject* ring = focus().ring();
    ASSERT_NE(ring, nullptr);
    // The walk ended on D, so this frame lets the ring follow it before its size of 600 by 120
    // plus margins is measured.
    frame();
    // The ring surrounds the focused button by its margin on every side.
    const engine::UiRect r = engine::UiSystem::localRectOf(*ring);
    EXPECT_NEAR(r.width(), 600 + 2 * engine::KeyFocus::kRingMargin, 0.5f);
    EXPECT_NEAR(r.height(), 120 + 2 * engine::KeyFocus::kRingMargin, 0.5f);
    // D sits at (0, -100) from the canvas centre, which is (540, 960) on screen. The canvas counts
    // y upwards and the screen downwards, so the expected y is 960 + 100.
    const Vec2 c = engine::UiSystem::uiWorldToScreen(*ring, ring->transform().transformPoint(Vec3(r.center(), 0)));
    EXPECT_NEAR(c.x, 540, 0.5f);
    EXPECT_NEAR(c.y, 960 + 100, 0.5f);
}

TEST_F(Focus, EnterShowsThenPressesAndSpaceRunsWhileNoRingShows) {
    panel();
    EXPECT_FALSE(focus().key(UiKey::Press)) << "no ring: Space is the run control's";
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(focus().key(UiKey::Accept));
    EXPECT_EQ(focused(), "A");
    EXPECT_TRUE(clicks.empty()) << "the first Enter only shows the ring";
    EXPECT_TRUE(focus().key(UiKey::Accept));
    // With the ring up, Space presses just as Enter does, hence two clicks on A.
    EXPECT_TRUE(focus().key(UiKey::Press));
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
}

// Each case makes button B unreachable a different way; Tab from A skips it.
TEST_F(Focus, SkipsWhatAClickCouldNotReach) {
    struct Case {
        const char* why;
        void (*spoil)(GameObject& b, Focus& t);
    };
    // The lambdas capture nothing, so they convert to plain function pointers, and the test is
    // passed in for its helpers. The cover spans x from -150 to 150, hiding B while A ends at -200
    // and C starts at 200, so both stay reachable.
    const Case cases[] = {
        {"inactive", [](GameObject& b, Focus&) { b.setActive(false); }},
        {"not interactable", [](GameObject& b, Focus&) { b.getComponent<engine::Button>()->interactable = false; }},
        {"a group that is not interactable",
         [](GameObject& b, Focus&) { b.addComponent<engine::CanvasGroup>()->interactable = false; }},
        {"scaled to nothing, still coming in", [](GameObject& b, Focus&) { b.transform().setLocalScale(Vec3(0.0f)); }},
        {"kept off the keys", [](GameObject& b, Focus&) { b.getComponent<engine::Button>()->navigable = false; }},
        {"covered", [](GameObject& b, Focus& t) { t.image("Cover", &b.transform().parent()->gameObject(), {0, 210}, {300, 200}); }},
        {"off screen", [](GameObject& b, Focus& t) { t.rt(&b).anchoredPosition = Vec2(0, 2000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* hud = panel();
        c.spoil(*world.find("Hud/B"), *this);
        frame();
        // The first Tab only shows the ring on A; the second would land on B if it could still be
        // reached.
        focus().key(UiKey::Next);
        ASSERT_EQ(focused(), "A");
        focus().key(UiKey::Next);
        EXPECT_EQ(focused(), "C");
        world.destroy(hud);
        frame();
        frame();
        EXPECT_EQ(focused(), "") << "the focus goes with its button";
        EXPECT_EQ(focus().ring(), nullptr);
    }
}

TEST_F(Focus, BackPressesTheTopmostWayBackAndNothingWithoutOne) {
    GameObject* hud = canvas("Hud");
    button("Play", hud, {0, 0}, {200, 100});
    EXPECT_FALSE(focus().pressBack()) << "no way back: the caller pauses";
    // The test sets the back flag on this button only; BtnClose counts as a way back without it,
    // and wins while its canvas, given order 5, is showing.
    engine::Button* next = button("BtnNext", hud, {0, -300}, {200, 100});
    next->back = true;
    GameObject* popup = canvas("Popup", 5);
    button("BtnClose", popup, {0, 300}, {100, 100});
    frame();
    EXPECT_TRUE(focus().pressBack());
    EXPECT_EQ(clicks, (std::vector<std::string>{"BtnClose"})) << "the pop-up's close is on top";
    // With the pop-up hidden, the search has to fall through to the button on the panel below.
    popup->setActive(false);
    frame();
    EXPECT_TRUE(focus().pressBack());
    EXPECT_EQ(clicks.back(), "BtnNext") << "a panel's marked way back";
}

// Keys the focus leaves alone reach the run control; a release always does.
TEST_F(Focus, RoutingGivesTheFocusFirstThenTheRunControl) {
    engine::PadControls pad;
    // The return value does not say whether the key was used: Space starts the run and still gives
    // false, while an Escape nobody took gives true, telling the caller to pause.
    EXPECT_FALSE(engine::routeKey(world, pad, engine::GameKey::Space, true));
    EXPECT_TRUE(pad.running()) << "no buttons: Space runs";
    engine::routeKey(world, pad, engine::GameKey::Left, true);
    EXPECT_LT(pad.steering(), 0.0f);
    engine::routeKey(world, pad, engine::GameKey::Left, false);
    engine::routeKey(world, pad, engine::GameKey::Space, false);
    EXPECT_FALSE(pad.running());
    EXPECT_TRUE(engine::routeKey(world, pad, engine::GameKey::Escape, true)) << "nothing took Escape: pause";

    panel();
    // The same key that steered above now only brings up the ring on A, so the pad press that
    // follows clicks at once and does not start a run.
    engine::routeKey(world, pad, engine::GameKey::Left, true);
    EXPECT_EQ(pad.steering(), 0.0f) << "on a panel the arrows move the focus";
    EXPECT_EQ(focused(), "A");
    engine::routeKey(world, pad, engine::GameKey::PadA, true);
    EXPECT_FALSE(pad.running());
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"})) << "A presses the shown focus";
    engine::GameKey k{};
    // Key names are matched with their exact case, so the lower-case spelling is refused.
    EXPECT_TRUE(engine::gameKeyFromName("Shift+Tab", k));
    EXPECT_EQ(k, engine::GameKey::ShiftTab);
    EXPECT_FALSE(engine::gameKeyFromName("shift+tab", k));
}

} // namespace
} // namespace uitest
