/*
 * Checks which texts engine::visibleTexts reports for a world, in what order, under which paths
 * and at what size. Scenes are built with text(), which puts a Text on a box, and most are read
 * back through shown(), which runs a frame and flattens the result to "path=text" strings so that
 * one comparison covers content, order and completeness. The size test calls engine::visibleTexts
 * itself, because those strings drop the size fields.
 */
#include "UiFixture.h"

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisibleTexts.h"
#include "engine/view/Camera.h"

namespace uitest {
namespace {

class VisibleTexts : public UiTest {
protected:
    engine::Text* text(const char* name, GameObject* parent, const char* s, Vec2 position = Vec2(0.0f),
                       Vec2 size = Vec2(300, 80)) {
        auto* t = box(name, parent, position, size)->addComponent<engine::Text>();
        t->text = s;
        return t;
    }
    // Runs a frame before reading, so a test can change the scene and call this straight away.
    std::vector<std::string> shown() {
        frame();
        std::vector<std::string> out;
        for (const auto& t : engine::visibleTexts(world)) out.push_back(t.path + "=" + t.text);
        return out;
    }
};

// World-space canvases first, then screen-space ones by sorting order; within
// a canvas a parent before its children and siblings in order.
TEST_F(VisibleTexts, AreListedInDrawOrderWithTheirPaths) {
    world.createObject("cam")->addComponent<engine::Camera>();
    // Top is created before Hud but has the higher sorting order (5 against 1), so a list in
    // creation order would fail here.
    GameObject* top = canvas("Top", 5);
    GameObject* hud = canvas("Hud", 1);
    GameObject* label = world.createObject("Label");
    label->addComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    label->transform().setPosition({0, 0, 20});
    // At this scale the 300 by 80 text box spans 3 by 0.8 world units, 20 units along z.
    label->transform().setLocalScale(Vec3(0.01f));
    text("Name", label, "CASTLE");
    text("Pause", top, "PAUSED");
    engine::Text* title = text("Title", hud, "LEVEL 3");
    text("Sub", &title->gameObject(), "GO");
    text("Coins", hud, "120", {0, 500});
    // Sub ahead of Coins pins a depth-first walk; going level by level would give Title, Coins,
    // Sub.
    EXPECT_EQ(shown(), (std::vector<std::string>{"Label/Name=CASTLE", "Hud/Title=LEVEL 3", "Hud/Title/Sub=GO",
                                                 "Hud/Coins=120", "Top/Pause=PAUSED"}));
}

// Each case hides the one text "Probe" a different way; the text beside it stays.
TEST_F(VisibleTexts, LeaveOutWhatAPlayerCannotRead) {
    struct Case {
        const char* why;
        std::function<void(engine::Text& probe, GameObject& screenCanvas, GameObject& worldCanvas)> hide;
        // Both flags default to false, so a row that hides a screen text needs only its reason and
        // its action.
        bool inWorld = false;
        bool visible = false;
    };
    // Changes nothing. The two rows using it are the controls: they prove that Probe is listed on
    // either canvas until something hides it.
    auto keep = [](engine::Text&, GameObject&, GameObject&) {};
    const Case cases[] = {
        {"shown as it is", keep, false, true},
        {"its object inactive", [](engine::Text& t, GameObject&, GameObject&) { t.gameObject().setActive(false); }},
        {"its parent inactive",
         [](engine::Text& t, GameObject&, GameObject&) { t.gameObject().transform().parent()->gameObject().setActive(false); }},
        {"the component disabled", [](engine::Text& t, GameObject&, GameObject&) { t.setEnabled(false); }},
        {"a transparent colour", [](engine::Text& t, GameObject&, GameObject&) { t.color.a = 0; }},
        {"a group faded out",
         [](engine::Text& t, GameObject&, GameObject&) {
             // The group goes on the parent and Probe's own colour stays opaque, so only an
             // inherited alpha can hide it.
             t.gameObject().transform().parent()->gameObject().addComponent<engine::CanvasGroup>()->alpha = 0;
         }},
        {"empty", [](engine::Text& t, GameObject&, GameObject&) { t.text.clear(); }},
        {"a rect of no size",
         [](engine::Text& t, GameObject&, GameObject&) {
             // Only the width is zero; the height stays 80, so one empty side has to be enough.
             t.gameObject().getComponent<engine::RectTransform>()->sizeDelta = Vec2(0, 80);
         }},
        {"slid off the screen",
         [](engine::Text& t, GameObject&, GameObject&) {
             t.gameObject().getComponent<engine::RectTransform>()->anchoredPosition = Vec2(2000, 0);
         }},
        {"a world label in view", keep, true, true},
        {"a world label behind the camera",
         [](engine::Text&, GameObject&, GameObject& wc) { wc.transform().setPosition({0, 0, -20}); }, true},
        {"a world label off to the side",
         [](engine::Text&, GameObject&, GameObject& wc) { wc.transform().setPosition({80, 0, 20}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* cam = world.createObject("cam");
        cam->addComponent<engine::Camera>();
        GameObject* hud = canvas("Hud");
        GameObject* label = world.createObject("Label");
        label->addComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
        label->transform().setPosition({0, 0, 20});
        label->transform().setLocalScale(Vec3(0.01f));
        // Group stands between the canvas and Probe, so the cases that act on the parent leave
        // Beside, a direct child of Hud, untouched.
        GameObject* group = box("Group", c.inWorld ? label : hud, {0, 0}, {400, 200});
        engine::Text* probe = text("Probe", group, "READ ME");
        // Beside is on the screen canvas even in the world cases, so the result is not empty when
        // Probe is hidden, and a listing that returned nothing would fail.
        text("Beside", hud, "STAYS", {0, -400});
        c.hide(*probe, *hud, *label);
        const std::vector<std::string> got = shown();
        std::vector<std::string> want;
        // Probe is expected first in both settings: a world canvas precedes the screen ones, and
        // within Hud the Group was created before Beside.
        if (c.visible) want.push_back(std::string(c.inWorld ? "Label" : "Hud") + "/Group/Probe=READ ME");
        want.push_back("Hud/Beside=STAYS");
        EXPECT_EQ(got, want);
        // Every case reuses the same object names, so the roots are destroyed and a frame is run
        // before the next scene is built.
        for (GameObject* o : {cam, hud, label}) world.destroy(o);
        frame();
    }
}

// The size a text is drawn at is the one the last built frame fitted it to;
// a fit of another text (it changed since) says nothing.
TEST_F(VisibleTexts, CarryTheSizeTheFitDrewThemAt) {
    GameObject* hud = canvas("Hud");
    engine::Text* label = text("Label", hud, "A LONG LABEL");
    label->fontSize = 60;
    struct Case {
        const char* why;
        const char* fitted; // the text the memo was made for
        float expected;
    };
    for (const Case& c : {Case{"fitted smaller", "A LONG LABEL", 30}, Case{"a fit of older text", "OLD", 60}}) {
        SCOPED_TRACE(c.why);
        // The memo is filled in by hand as if a 60 px text had been fitted at 30. With the label's
        // own text it counts and drawnPx is 30; with "OLD" it is ignored and drawnPx falls back to
        // 60.
        label->fitMemo.text = c.fitted;
        label->fitMemo.fontSize = 60;
        label->fitMemo.fit.size = 30;
        frame();
        const auto shown = engine::visibleTexts(world);
        // Has to be an ASSERT, since the next lines index the first element.
        ASSERT_EQ(shown.size(), 1u);
        // The nominal size stays 60 in both cases; only drawnPx follows the fit.
        EXPECT_FLOAT_EQ(shown[0].fontSizePx, 60);
        EXPECT_FLOAT_EQ(shown[0].drawnPx, c.expected);
    }
}

} // namespace
} // namespace uitest
