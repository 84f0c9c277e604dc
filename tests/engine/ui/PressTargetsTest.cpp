/*
 * Checks the UI's list of press targets: which buttons a press can reach, in what order, and which
 * screen area each one covers. Each test builds a canvas with the fixture's builders, changes it,
 * then calls seen(), which runs a frame and copies the list into plain values. Rects are compared
 * in pixels of the 1080 x 1920 reference screen, where y grows downwards while canvas offsets grow
 * upwards.
 */
#include "UiFixture.h"

#include <string>

namespace uitest {
namespace {

class PressTargets : public UiTest {
protected:
    struct Seen {
        std::string path;
        // Left, top, right and bottom in screen pixels; the casts drop any fraction.
        int rect[4];
        bool interactable;
    };
    std::vector<Seen> seen() {
        // The frame comes first so that the list is read after the world has stepped with the
        // test's latest changes.
        frame();
        std::vector<Seen> out;
        for (const auto& t : ui.pressTargets())
            out.push_back({t.object->path(),
                           {static_cast<int>(t.screen.min.x), static_cast<int>(t.screen.min.y),
                            static_cast<int>(t.screen.max.x), static_cast<int>(t.screen.max.y)},
                           t.interactable});
        return out;
    }
};

// The area is what takes the presses: a transparent hit area wider than the
// face counts, a label that takes none does not, and a button below another
// keeps its area to itself.
TEST_F(PressTargets, BoundWhatTakesTheButtonsPresses) {
    GameObject* hud = canvas("Hud");
    engine::Button* pill = button("Pill", hud, {0, 0}, {100, 60});
    image("HitArea", &pill->gameObject(), {0, 0}, {150, 150})->getComponent<engine::Image>()->color.a = 0;
    image("Label", &pill->gameObject(), {0, 0}, {300, 40})->getComponent<engine::Image>()->raycastTarget = false;
    button("Inner", &pill->gameObject(), {0, 400}, {120, 120});
    const auto got = seen();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].path, "Hud/Pill");
    // The 150 x 150 hit area around the centre (540, 960) gives 465 to 615 across and 885 to 1035
    // down. The 300 wide label would have stretched it to 390 to 690.
    EXPECT_EQ((std::vector<int>(got[0].rect, got[0].rect + 4)), (std::vector<int>{465, 885, 615, 1035}));
    EXPECT_EQ(got[1].path, "Hud/Pill/Inner");
    // An offset of 400 up puts the centre at y 560, so 120 pixels of height run from 500 to 620.
    EXPECT_EQ((std::vector<int>(got[1].rect, got[1].rect + 4)), (std::vector<int>{480, 500, 600, 620}));
}

// Each case changes the one button "Probe"; the button beside it stays listed.
TEST_F(PressTargets, ListOnlyWhatAFingerCanReach) {
    struct Case {
        const char* why;
        // A plain function pointer, so the lambdas capture nothing and get the test itself passed
        // in to reach image() and rt().
        void (*change)(engine::Button& probe, GameObject& hud, PressTargets& t);
        bool listed;
        bool interactable = true;
    };
    const Case cases[] = {
        {"shown as it is", [](engine::Button&, GameObject&, PressTargets&) {}, true},
        {"greyed out", [](engine::Button& b, GameObject&, PressTargets&) { b.interactable = false; }, true, false},
        {"hidden", [](engine::Button& b, GameObject&, PressTargets&) { b.gameObject().setActive(false); }, false},
        {"the component disabled", [](engine::Button& b, GameObject&, PressTargets&) { b.setEnabled(false); }, false},
        {"covered by a later image",
         [](engine::Button&, GameObject& hud, PressTargets& t) { t.image("Cover", &hud, {0, 0}, {400, 400}); }, false},
        {"off the screen",
         [](engine::Button& b, GameObject&, PressTargets& t) { t.rt(&b.gameObject()).anchoredPosition = Vec2(3000, 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        GameObject* hud = canvas("Hud");
        engine::Button* probe = button("Probe", hud, {0, 0}, {200, 100});
        // Its centre is 600 below the probe's, clear of the 400 x 400 cover, which reaches only
        // 200 below the centre.
        button("Beside", hud, {0, -600}, {200, 100});
        c.change(*probe, *hud, *this);
        const auto got = seen();
        std::vector<std::string> paths;
        for (const auto& s : got) paths.push_back(s.path);
        std::vector<std::string> want;
        if (c.listed) want.push_back("Hud/Probe");
        want.push_back("Hud/Beside");
        EXPECT_EQ(paths, want);
        // A listed probe comes first, being created before "Beside". The check for an empty list
        // keeps got[0] valid after the comparison above has failed.
        if (c.listed && !got.empty()) {
            EXPECT_EQ(got[0].interactable, c.interactable);
        }
        // One world serves all the cases, so this canvas must go before the next is built, or its
        // buttons could turn up in the next list.
        world.destroy(hud);
        frame();
    }
}

} // namespace
} // namespace uitest
