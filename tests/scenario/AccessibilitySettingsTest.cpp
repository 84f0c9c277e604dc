// The accessibility rows of the settings panel and the keys panel, played as
// a person would: each button shows its value, changes it at once, and the
// next session starts with it; a key for an action is chosen by pressing it,
// a clash moves the other action's keys and says so, Escape keeps the old key
// and still leads back out, and the focus ring reaches every new button.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "InProcessGame.h"
#include "engine/core/GameObject.h"
#include "engine/input/PadControls.h"
#include "engine/store/Prefs.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/KeyMap.h"
#include "engine/ui/KeyRouting.h"
#include "engine/ui/VisibleTexts.h"
#include "game/core/Accessibility.h"

namespace {

const std::string kRows = "Canvas/PanelSettings/Frame/Rows/";
const std::string kKeys = "Canvas/PanelKeys/Frame/";

class AccessibilitySettings : public InProcessGame {
protected:
    engine::PadControls pad;
    void openSettings() {
        seconds(1.0);
        if (engine::GameObject* daily = w().find("Canvas/PanelDaily"); daily && daily->activeInHierarchy())
            click("Canvas/PanelDaily/Frame/BtnClose", 1.0);
        click("Canvas/PanelMain/TopBar/BtnSettings", 1.0);
    }
    std::string shown(const std::string& path) {
        w().step(0);
        for (const engine::VisibleText& v : engine::visibleTexts(w()))
            if (v.path == path) return v.text;
        return "(not shown)";
    }
    void press(const std::string& key) {
        engine::routeNamedKey(w(), pad, key, true, false);
        step();
        engine::routeNamedKey(w(), pad, key, false, false);
        step();
    }
    bool open(const std::string& path) {
        engine::GameObject* o = w().findIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(AccessibilitySettings, EachRowShowsItsValueChangesItAtOnceAndTheNextSessionKeepsIt) {
    openSettings();
    const struct {
        const char* row;
        const char* storeKey;
        std::vector<std::string> shows; // from the start, then after each press
        std::vector<int> stored;        // after each press
    } rows[] = {
        {"TapToRun", accessibility::key::tapToRun, {"OFF", "ON", "OFF"}, {1, 0}},
        {"Palette", accessibility::key::palette, {"NORMAL", "DEUTERANOPIA", "PROTANOPIA", "TRITANOPIA", "NORMAL", "DEUTERANOPIA"}, {1, 2, 3, 0, 1}},
        {"Motion", accessibility::key::reducedMotion, {"OFF", "ON"}, {1}},
        {"TextSize", accessibility::key::textSize, {"100 %", "125 %", "150 %", "100 %", "125 %"}, {125, 150, 100, 125}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const std::string value = kRows + r.row + "/Btn/Value";
        EXPECT_EQ(shown(value), r.shows[0]);
        for (size_t i = 0; i < r.stored.size(); ++i) {
            click(kRows + r.row + "/Btn");
            EXPECT_EQ(shown(value), r.shows[i + 1]);
            EXPECT_EQ(engine::Prefs::getInt(r.storeKey), r.stored[i]);
        }
    }

    app.reset();
    start();
    openSettings();
    EXPECT_EQ(shown(kRows + "TapToRun/Btn/Value"), "OFF");
    EXPECT_EQ(shown(kRows + "Palette/Btn/Value"), "DEUTERANOPIA");
    EXPECT_EQ(shown(kRows + "Motion/Btn/Value"), "ON");
    EXPECT_EQ(shown(kRows + "TextSize/Btn/Value"), "125 %");
}

TEST_F(AccessibilitySettings, AKeyIsChosenByPressingItAndClashesAndEscapeAreHandled) {
    openSettings();
    click(kRows + "Keys/Btn", 0.5);
    ASSERT_TRUE(open("Canvas/PanelKeys"));
    EXPECT_EQ(shown(kKeys + "Actions/KeyRun/Key"), "SPACE");

    // A free key.
    click(kKeys + "Actions/KeyRun");
    EXPECT_EQ(shown(kKeys + "Actions/KeyRun/Key"), "...");
    press("W");
    EXPECT_EQ(shown(kKeys + "Actions/KeyRun/Key"), "W");
    EXPECT_EQ(shown(kKeys + "Status"), "RUN: W");
    EXPECT_EQ(w().system<engine::KeyMap>().actionOf("W"), engine::KeyAction::Run) << "in use at once";

    // Another action's key: that action takes the old one.
    click(kKeys + "Actions/KeySound");
    press("W");
    EXPECT_EQ(shown(kKeys + "Status"), "W is SOUND now. RUN takes M.");
    EXPECT_EQ(shown(kKeys + "Actions/KeyRun/Key"), "M");

    // Escape keeps the keys and leaves the panel open; F3 is refused.
    click(kKeys + "Actions/KeyLeft");
    w().system<engine::KeyMap>().capture(""); // what the window makes of Escape while a key is awaited
    step();
    EXPECT_EQ(shown(kKeys + "Status"), "LEFT keeps its keys.");
    EXPECT_EQ(shown(kKeys + "Actions/KeyLeft/Key"), "LEFT");
    click(kKeys + "Actions/KeyLeft");
    press("F3");
    EXPECT_EQ(shown(kKeys + "Status"), "F3 cannot be changed.");
    EXPECT_EQ(engine::Prefs::getString(accessibility::key::keyMap),
              "run=M;up=Up;down=Down;left=Left;right=Right;steerLeft=A;steerRight=D;press=Return;next=Tab;sound=W");

    // The next session keeps them; DEFAULTS puts them back.
    app.reset();
    start();
    openSettings();
    EXPECT_EQ(w().system<engine::KeyMap>().actionOf("W"), engine::KeyAction::Sound);
    click(kRows + "Keys/Btn", 0.5);
    click(kKeys + "BtnDefaults");
    EXPECT_EQ(shown(kKeys + "Actions/KeyRun/Key"), "SPACE");
    EXPECT_EQ(w().system<engine::KeyMap>().actionOf("Space"), engine::KeyAction::Run);

    // Escape leads out: the keys panel first, then the settings.
    engine::routeKey(w(), pad, engine::GameKey::Escape, true);
    seconds(0.5);
    EXPECT_FALSE(open("Canvas/PanelKeys"));
    EXPECT_TRUE(open("Canvas/PanelSettings"));
    engine::routeKey(w(), pad, engine::GameKey::Escape, true);
    seconds(0.5);
    EXPECT_FALSE(open("Canvas/PanelSettings"));
}

TEST_F(AccessibilitySettings, TheFocusRingReachesEveryNewButton) {
    openSettings();
    auto reachable = [&] {
        std::set<std::string> paths;
        for (engine::GameObject* o : w().system<engine::KeyFocus>().reachable()) paths.insert(o->path());
        return paths;
    };
    std::set<std::string> settings = reachable();
    for (const char* row : {"TapToRun", "Palette", "Motion", "TextSize", "Keys"})
        EXPECT_TRUE(settings.count(kRows + row + "/Btn")) << row;
    click(kRows + "Keys/Btn", 0.5);
    std::set<std::string> keys = reachable();
    for (const char* b : {"Actions/KeyRun", "Actions/KeyUp", "Actions/KeyDown", "Actions/KeyLeft", "Actions/KeyRight",
                          "Actions/KeySteerLeft", "Actions/KeySteerRight", "Actions/KeyPress", "Actions/KeyNext", "Actions/KeySound", "BtnDefaults", "BtnBack"})
        EXPECT_TRUE(keys.count(kKeys + b)) << b;
    EXPECT_FALSE(keys.count(kRows + "Keys/Btn")) << "the settings underneath are covered";
}

// Reduced motion: a panel's pop-in is over in a tenth of a second instead of a second.
TEST_F(AccessibilitySettings, ReducedMotionShortensThePanelsPopIn) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "normal motion");
        app.reset();
        start();
        openSettings();
        if (reduced) click(kRows + "Motion/Btn");
        click("Canvas/PanelSettings/Frame/BtnClose", 0.5);
        click("Canvas/PanelMain/MainMeta/BtnDaily", 0.15);
        engine::GameObject* popup = w().find("Canvas/PanelDaily/Frame");
        ASSERT_NE(popup, nullptr);
        const float scale = popup->transform().localScale().x;
        if (reduced) EXPECT_FLOAT_EQ(scale, 1.0f);
        else EXPECT_LT(scale, 0.99f);
    }
}

} // namespace
