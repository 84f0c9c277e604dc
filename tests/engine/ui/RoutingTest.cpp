/*
 * Checks which object a pointer press reaches and what a button then does with it. A typical test
 * builds a small canvas with the fixture's builders, queues pointer input, steps the world with
 * frame() and compares two lists: events, written by the probes, and clicks, written by the button
 * listeners. Both lists grow through a whole test, so a case either clears them first or counts on
 * the earlier entries. The later tests bind clicks to named component operations, and press
 * objects by path through the UI system instead of the pointer.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FaceCamera.h"
#include "engine/view/Camera.h"

namespace uitest {
namespace {

using Events = std::vector<std::string>;

// Two buttons on top of each other, and whatever a case puts above them.
TEST_F(UiTest, PressesGoToTheTopmostTarget) {
    struct Case {
        const char* name;
        // Changes the scene once both buttons exist; null leaves them as built.
        std::function<void(UiTest&, GameObject* root)> extra;
        Events wantClicks;
    };
    const Case cases[] = {
        {"the later sibling is on top", nullptr, {"upper"}},
        {"an image above blocks", [](UiTest& t, GameObject* root) { t.image("cover", root, {0, 0}, {500, 500}); }, {}},
        {"an image that is no raycast target lets presses through",
         [](UiTest& t, GameObject* root) {
             t.image("glass", root, {0, 0}, {500, 500})->getComponent<engine::Image>()->raycastTarget = false;
         },
         {"upper"}},
        {"an invisible image still takes presses",
         [](UiTest& t, GameObject* root) {
             t.image("area", root, {0, 0}, {500, 500})->getComponent<engine::Image>()->color.a = 0;
         },
         {}},
        {"a disabled image takes nothing",
         [](UiTest& t, GameObject* root) {
             t.image("off", root, {0, 0}, {500, 500})->getComponent<engine::Image>()->setEnabled(false);
         },
         {"upper"}},
        {"the upper one moved to the back",
         [](UiTest& t, GameObject* root) { root->transform().find("upper")->setAsFirstSibling(); }, {"lower"}},
        {"a group that blocks no raycasts lets presses through",
         [](UiTest& t, GameObject* root) {
             root->transform().find("upper")->gameObject().addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
         },
         {"lower"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only clicks is compared here, so events may keep entries from earlier cases.
        clicks.clear();
        GameObject* root = canvas("Canvas");
        // The lower button spans x -150 to 150 and the upper one -100 to 200. The tap at x = 20
        // lies on both, so only their order and the extra change decide who gets it.
        button("lower", root, {0, 0}, {300, 300});
        button("upper", root, {50, 0}, {300, 300});
        if (c.extra) c.extra(*this, root);
        tap(at(20, 0));
        EXPECT_EQ(clicks, c.wantClicks);
        // Every case builds a canvas of the same name in the same world. The old one has to go,
        // with a frame to let that happen, or its buttons could still take the next tap.
        world.destroy(root);
        frame();
    }
}

TEST_F(UiTest, ChildrenDrawAndHitAboveTheirParent) {
    GameObject* root = canvas("Canvas");
    engine::Button* parent = button("parent", root, {0, 0}, {600, 600});
    engine::Button* child = button("child", &parent->gameObject(), {0, 0}, {100, 100});
    // The child reaches 50 units from the centre and the parent 300. The first tap is therefore
    // over both, the second, at x = 200, over the parent alone. Two entries in all mean that the
    // child's click did not also run the parent's.
    tap(at(0, 0));
    tap(at(200, 0));
    EXPECT_EQ(clicks, (Events{"child", "parent"}));
    EXPECT_EQ(ui.hitTest(at(0, 0)), &child->gameObject());
}

TEST_F(UiTest, HiddenParentsGetNothing) {
    GameObject* root = canvas("Canvas");
    GameObject* panel = box("panel", root, {0, 0}, {800, 800});
    button("inside", panel, {0, 0}, {200, 200});
    // Only the panel is switched off. The button's own flag is untouched, so the result rests on a
    // parent's state counting for everything below it.
    panel->setActive(false);
    tap(at(0, 0));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(ui.hitTest(at(0, 0)), nullptr);
    panel->setActive(true);
    tap(at(0, 0));
    EXPECT_EQ(clicks, Events{"inside"});
}

TEST_F(UiTest, NonInteractableButtonsSwallowPresses) {
    GameObject* root = canvas("Canvas");
    button("beneath", root, {0, 0}, {400, 400});
    GameObject* holder = box("holder", root, {0, 0}, {400, 400});
    holder->addComponent<Probe>(events, "holder"); // a handler above the button
    engine::Button* b = button("button", holder, {0, 0}, {200, 200});

    b->interactable = false;
    // This point is on the button and also inside the larger button beneath, so a press that fell
    // through would show up in both lists.
    tap(at(0, 0));
    EXPECT_TRUE(events.empty()) << "neither the button, the handler above it nor the button beneath hears it";
    EXPECT_TRUE(clicks.empty());

    b->interactable = true;
    // The group sits on the parent while the button's own flag is true again, so either one is
    // enough to switch the button off.
    holder->addComponent<engine::CanvasGroup>()->interactable = false;
    tap(at(0, 0));
    EXPECT_TRUE(clicks.empty()) << "a group that is not interactable switches the button off";

    holder->getComponent<engine::CanvasGroup>()->interactable = true;
    tap(at(0, 0));
    // The list has not been cleared since the test began, so this exact match also shows that the
    // two earlier taps logged nothing. The holder's probe is missing from it because the button's
    // own object handles the press and it climbs no further.
    EXPECT_EQ(events, (Events{"button.down", "button.up", "button.click"}));
    EXPECT_EQ(clicks, Events{"button"});
}

TEST_F(UiTest, AClickNeedsPressAndReleaseOnTheSameObject) {
    GameObject* root = canvas("Canvas");
    button("a", root, {-300, 0}, {200, 200});
    button("b", root, {300, 0}, {200, 200});
    struct Case {
        const char* name;
        std::vector<Vec2> path; // press at the first point, move through the rest, release at the last
        Events want;
    };
    // Button a covers x -400 to -200 and b covers 200 to 400, so at(0, 0) is on neither. The
    // pressed object keeps getting drag and up wherever the pointer goes, and b hears nothing even
    // when the release is on it. The click depends only on where the release happens: leaving and
    // coming back still counts.
    const Case cases[] = {
        {"release outside", {at(-300, 0), at(0, 0)}, {"a.down", "a.drag", "a.up"}},
        {"release on another button", {at(-300, 0), at(300, 0)}, {"a.down", "a.drag", "a.up"}},
        {"out and back in", {at(-300, 0), at(0, 0), at(-310, 10)}, {"a.down", "a.drag", "a.drag", "a.up", "a.click"}},
        {"press outside, release on it", {at(0, 0), at(-300, 0)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        input.pointerDown(c.path.front());
        frame();
        // Each later point gets its own frame and so yields one drag; the three-point path gives
        // two. The release repeats the last point and adds no further drag.
        for (size_t i = 1; i < c.path.size(); ++i) {
            input.pointerMove(c.path[i]);
            frame();
        }
        input.pointerUp(c.path.back());
        frame();
        EXPECT_EQ(events, c.want);
    }
}

TEST_F(UiTest, DragsReportWhereThePointerIs) {
    GameObject* root = canvas("Canvas");
    button("knob", root, {0, 0}, {200, 200});
    auto* probe = root->transform().find("knob")->gameObject().getComponent<Probe>();
    input.pointerDown(at(0, 0));
    frame();
    // Both moves are queued before the same frame, so the last event must carry the final position
    // and the sum of the two steps.
    input.pointerMove(at(30, 0));
    input.pointerMove(at(50, -10));
    frame();
    EXPECT_EQ(probe->last.position, at(50, -10));
    // The pointer went from (540, 960) to (590, 970). Screen y grows downwards, which turns the
    // canvas offset of -10 into +10.
    EXPECT_EQ(probe->last.delta, Vec2(50, 10));
    EXPECT_EQ(probe->last.pressPosition, at(0, 0));
}

TEST_F(UiTest, ATapWithinOneFrameStillClicks) {
    GameObject* root = canvas("Canvas");
    button("b", root, {0, 0}, {200, 200});
    // Press and release are both queued before the world steps. The first frame delivers only the
    // press and the release waits for the second, so a tap shorter than a frame is not lost.
    input.pointerDown(at(0, 0));
    input.pointerUp(at(0, 0));
    frame();
    EXPECT_EQ(events, Events{"b.down"});
    frame();
    EXPECT_EQ(events, (Events{"b.down", "b.up", "b.click"}));
}

TEST_F(UiTest, CanvasOrderDecidesBetweenCanvases) {
    struct Case {
        const char* name;
        int firstOrder, secondOrder;
        bool firstInWorld;
        const char* want;
    };
    // In the last case the world-space canvas has the larger order, 9 against 0, and still loses:
    // the render mode outranks the sorting order.
    const Case cases[] = {
        {"higher sorting order on top", 5, 1, false, "first"},
        {"equal order: later in the hierarchy on top", 0, 0, false, "second"},
        {"screen space over world space", 9, 0, true, "second"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a world of its own, so no canvas from an earlier case can be hit.
        engine::World w;
        w.system<engine::UiSystem>();
        auto* camObj = w.createObject("cam");
        camObj->addComponent<engine::Camera>();
        auto makeCanvas = [&](const char* name, int order) {
            auto* o = w.createObject(name);
            auto* cv = o->addComponent<engine::Canvas>();
            cv->sortingOrder = order;
            auto* b = w.createObject(std::string(name) + "Button", &o->transform());
            // Larger than the 1080 x 1920 screen in both directions, so both buttons lie under the
            // tested point and only the canvas order can separate them.
            b->addComponent<engine::RectTransform>()->sizeDelta = {2000, 4000};
            b->addComponent<engine::Image>();
            return cv;
        };
        engine::Canvas* first = makeCanvas("first", c.firstOrder);
        makeCanvas("second", c.secondOrder);
        if (c.firstInWorld) {
            first->renderMode = engine::RenderMode::WorldSpace;
            first->transform().setPosition({0, 0, 10});
            // The button's 2000 x 4000 units become 20 x 40 world units, centred 10 units along z,
            // so it still fills the middle of the view.
            first->transform().setLocalScale(Vec3(0.01f));
        }
        GameObject* hit = w.system<engine::UiSystem>().hitTest({540, 960});
        ASSERT_NE(hit, nullptr);
        // The hit object is the button; its parent is the canvas whose name the case expects.
        EXPECT_EQ(hit->parentObject()->name(), c.want);
    }
}

TEST_F(UiTest, WorldSpaceCanvasesAreHitThroughTheirCamera) {
    auto* camObj = world.createObject("cam");
    auto* cam = camObj->addComponent<engine::Camera>();
    camObj->transform().setPosition({0, 2, -10});
    GameObject* root = world.createObject("HpCanvas");
    auto* rtRoot = root->addComponent<engine::RectTransform>();
    rtRoot->sizeDelta = {200, 100};
    auto* cv = root->addComponent<engine::Canvas>();
    cv->renderMode = engine::RenderMode::WorldSpace;
    root->transform().setPosition({3, 2, 0});
    root->transform().setLocalScale(Vec3(0.01f)); // 2 x 1 world units
    // Starts turned by 60 degrees, so the check below can only pass if FaceCamera has turned it
    // back.
    root->transform().setEulerAngles({0, 60, 0});
    auto* face = root->addComponent<engine::FaceCamera>();
    // Two unit vectors with a dot product of 1 point the same way. The canvas takes over the
    // camera's direction instead of aiming at its position: it stands 3 units to the side, where
    // aiming would give another angle.
    EXPECT_NEAR(glm::dot(root->transform().forward(), camObj->transform().forward()), 1.0f, 1e-5f)
        << "turned to the camera as soon as enabled";
    button("hp", root, {0, 0}, {200, 100});

    // Facing along z, the canvas spans x 2 to 4 and y 1.5 to 2.5. The point (3.5, 2.2) is inside,
    // while (4.2, 2.0) further down is 0.2 past the right edge.
    const Vec2 onCanvas(cam->worldToScreenPoint({3.5f, 2.2f, 0}));
    tap(onCanvas);
    EXPECT_EQ(clicks, Events{"hp"});
    tap(Vec2(cam->worldToScreenPoint({4.2f, 2.0f, 0})));
    EXPECT_EQ(clicks, Events{"hp"}) << "beside the canvas";

    camObj->transform().setEulerAngles({0, 20, 0});
    frame();
    EXPECT_NEAR(glm::dot(root->transform().forward(), camObj->transform().forward()), 1.0f, 1e-5f)
        << "follows the camera every frame";
    // With uprightOnly the camera's pitch of 30 degrees is dropped and its yaw of 20 is kept.
    face->uprightOnly = true;
    camObj->transform().setEulerAngles({30, 20, 0});
    frame();
    EXPECT_NEAR(root->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(root->transform().eulerAngles().y, 20.0f, 1e-3f);
}

// ---- bound operations -------------------------------------------------------

class Target : public engine::Component {
public:
    // The list the operations write to; it belongs to the test. While it is null they do nothing.
    std::vector<std::string>* log = nullptr;
    // Gives the methods the names that ButtonCall::operation looks up. They take nothing, an int
    // and a string, so the test can see that each gets the matching argument field.
    static void describe(engine::TypeBuilder<Target>& t) {
        t.op("ping", &Target::ping).op("level", &Target::level).op("say", &Target::say);
    }
    void ping() { write("ping"); }
    void level(int n) { write("level " + std::to_string(n)); }
    void say(std::string s) { write("say " + s); }

private:
    void write(std::string s) {
        if (log) log->push_back(std::move(s));
    }
};

// Shares the operation name ping with Target but writes a different text, so the log shows which
// of the two ran when an object holds both.
class Other : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    static void describe(engine::TypeBuilder<Other>& t) { t.op("ping", &Other::ping); }
    void ping() {
        if (log) log->push_back("other ping");
    }
};

TEST_F(UiTest, ClicksRunTheBoundOperationsInOrderThenTheListeners) {
    auto& reg = engine::ComponentRegistry::instance();
    // ButtonCall::component refers to this registered name, not to the name of the C++ class.
    reg.add<Target>("UiTestTarget");
    reg.add<Other>("UiTestOther");
    Events calls;
    GameObject* hub = world.createObject("Hub");
    // Other is added before Target, and a ping that names no component ends up here. Swapping the
    // two lines would change the expected calls.
    hub->addComponent<Other>()->log = &calls;
    hub->addComponent<Target>()->log = &calls;
    GameObject* hidden = world.createObject("Hidden");
    hidden->addComponent<Target>()->log = &calls;
    hidden->setActive(false);

    GameObject* root = canvas("Canvas");
    engine::Button* b = button("b", root, {0, 0}, {200, 200});
    b->addListener([&] { calls.push_back("listener"); });
    auto call = [](const char* path, const char* op) {
        engine::ButtonCall c;
        c.targetPath = path;
        c.operation = op;
        return c;
    };
    // Only Target has level, so the search has to go past Other, which comes first on the hub.
    engine::ButtonCall withInt = call("Hub", "level");
    withInt.intArgument = 7;
    engine::ButtonCall withText = call("Hidden", "say");
    withText.textArgument = "hi";
    engine::ButtonCall picked = call("Hub", "ping");
    picked.component = "UiTestTarget";
    engine::ButtonCall byRef;
    byRef.target = hub;
    byRef.operation = "ping";
    // Target describes no such operation: setActive acts on the object itself, as the activeSelf()
    // check shows.
    engine::ButtonCall show = call("Hidden", "setActive");
    show.boolArgument = true;
    // Traced in order: level 7, a missing target that only logs, say hi on an object that is still
    // inactive, Target's ping by component name, a missing operation that only logs, Other's ping
    // by reference, then Hidden is switched on. A failing call does not stop those after it, and
    // the listener runs last.
    b->onClick = {withInt, call("Nowhere", "ping"), withText, picked, call("Hub", "fly"), byRef, show};

    EXPECT_EQ(b->validate().size(), 2u) << "the missing target and the missing operation";
    // Drops what was logged so far, so that the take() after the tap returns only the lines of
    // this click.
    engine::Log::take();
    tap(at(0, 0));
    EXPECT_EQ(calls, (Events{"level 7", "say hi", "ping", "other ping", "listener"}));
    EXPECT_TRUE(hidden->activeSelf());
    const auto lines = engine::Log::take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"Nowhere\" not found"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no operation \"fly\""), std::string::npos) << lines[1];
}

// ---- the driver's click -----------------------------------------------------

TEST_F(UiTest, ClickObjectPressesTheCentreOrSaysWhyNot) {
    GameObject* root = canvas("Canvas");
    GameObject* panel = box("Panel", root, {0, 0}, {1080, 1920});
    engine::Button* ok = button("Ok", panel, {0, -400}, {300, 120});
    GameObject* label = box("Label", &ok->gameObject(), {0, 0}, {300, 120});
    engine::Button* off = button("Off", panel, {0, 0}, {300, 120});
    off->interactable = false;
    // Under covers y 340 to 460 and Cover 300 to 500 on a wider span, so no part of the button is
    // left free.
    button("Under", panel, {0, 400}, {300, 120});
    image("Cover", panel, {0, 400}, {400, 200});
    // Has an image but neither a button nor a probe, so nothing on it could answer a press.
    box("Plain", panel, {300, 300}, {50, 50})->addComponent<engine::Image>();
    // Its centre is at screen x = 540 + 2000 = 2540, far beyond the width of 1080.
    button("Away", panel, {2000, 0}, {100, 100});
    // Lies over the middle of Off. Being inactive it does not cover it, so Off is reported as not
    // interactable.
    GameObject* closed = box("Closed", panel, {0, 0}, {100, 100});
    button("Inside", closed, {0, 0}, {100, 100});
    closed->setActive(false);
    frame();

    struct Case {
        const char* path;
        const char* wantError; // a part of the message, or null for success
    };
    const Case cases[] = {
        {"Canvas/Panel/Ok", nullptr},
        {"Canvas/Panel/Ok/Label", nullptr}, // a part of a button presses the button
        {"Canvas/Panel/Missing", "no UI object \"Canvas/Panel/Missing\""},
        {"Canvas/Panel/Closed/Inside", "hidden (Canvas/Panel/Closed is inactive)"},
        {"Canvas/Panel/Off", "not interactable"},
        {"Canvas/Panel/Under", "covered by Canvas/Panel/Cover"},
        {"Canvas/Panel/Plain", "takes no presses"},
        {"Canvas/Panel/Away", "off screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        clicks.clear();
        std::string error;
        // The click has run by the time this returns; the lists are compared without a frame in
        // between.
        const bool done = ui.click(c.path, error);
        if (!c.wantError) {
            EXPECT_TRUE(done) << error;
            EXPECT_EQ(clicks, Events{"Ok"});
        } else {
            EXPECT_FALSE(done);
            EXPECT_NE(error.find(c.wantError), std::string::npos) << error;
            EXPECT_TRUE(clicks.empty());
        }
    }
    (void)label;
    // All objects on the path stay active here, so the message has to come from the canvas
    // component being disabled.
    root->getComponent<engine::Canvas>()->setEnabled(false);
    std::string error;
    EXPECT_FALSE(ui.clickObject(ok->gameObject(), error));
    EXPECT_NE(error.find("canvas Canvas is disabled"), std::string::npos) << error;
}

TEST_F(UiTest, ClickObjectDoesNotTouchThePointer) {
    GameObject* root = canvas("Canvas");
    button("b", root, {0, 0}, {200, 200});
    std::string error;
    ASSERT_TRUE(ui.click("Canvas/b", error)) << error;
    // A click passed through the input would leave traces in a frame: a button down, a mouse
    // movement or a pressed object.
    frame();
    EXPECT_FALSE(input.getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);
    EXPECT_EQ(ui.pressedObject(), nullptr);
}

} // namespace
} // namespace uitest
