// The `texts` field of a snapshot: what a player reads on the run's HUD, the
// win panel and the base map, in draw order, with hidden panels left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "app/EngineBridge.h"
#include "app/Snapshot.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventPanelGame.h"
#include "game/siege/castleManager.h"

namespace {

// Restarts the game for each screen, brings that screen up by clicks, a held pointer or plain
// waiting, then flattens the snapshot's texts into "path=text" lines. One forward pass over those
// lines checks presence and draw order together, and a prefix test checks that hidden panels left
// nothing behind.
class Texts : public InProcessGame {
protected:
    // Left empty because the test body starts the game itself, once per case and with that case's
    // scene.
    void SetUp() override {}
    bool shown(panelType t) { return eventPanelGame::instance && eventPanelGame::instance->isShown(t); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        const nlohmann::ordered_json snap = Snapshot::take(*app, "check");
        for (const auto& t : snap["texts"])
            out.push_back(t["path"].get<std::string>() + "=" + t["text"].get<std::string>());
        return out;
    }
    void holdToRun() {
        ASSERT_TRUE(click("Canvas/PanelDaily/Frame/BtnClose", 0.3));
        bridge::pointerDown(w(), {kHoldX, kHoldY});
        seconds(1);
        ASSERT_TRUE(shown(panelType::PanelPlayGame));
    }
    // Holds until the dragged object's z reaches the battle start, for at most 5400 steps, then
    // lets go and waits up to 1800 more for the win panel. The caps turn a stuck run into a failed
    // assertion instead of an endless loop.
    void winLevelOne() {
        holdToRun();
        // The end point comes from the castle when the level has one, otherwise from eventHomVang.
        engine::GameObject* end = castleManager::instance ? castleManager::instance->posStartBattle.get()
                                                          : eventHomVang::instance->posStartBattle.get();
        ASSERT_TRUE(end);
        for (int i = 0; i < 90 * 60 && Drag::instance->transform().position().z < end->transform().position().z; ++i)
            step();
        bridge::pointerUp(w(), {kHoldX, kHoldY});
        for (int i = 0; i < 30 * 60 && !shown(panelType::PanelWin); ++i) step();
        ASSERT_TRUE(shown(panelType::PanelWin));
        seconds(3); // the counters finish
    }
};

// `want` must appear in this order (others may sit between them); nothing
// under a path of `absent` may appear.
TEST_F(Texts, ShowWhatThePlayerReadsInDrawOrder) {
    struct Case {
        const char* screen;
        const char* scene;
        std::function<void()> reach;
        std::vector<std::string> want;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"run HUD", "SampleScene", [this] { holdToRun(); },
         {"Canvas/PanelPlayGame/LevelPill/TxtLevel=LEVEL 1"},
         {"Canvas/PanelMain/", "Canvas/BtnStart/", "Canvas/PanelDaily/", "Canvas/PanelWin/"}},
        {"win panel", "SampleScene", [this] { winLevelOne(); },
         {"Canvas/PanelWin/Frame/Ribbon/Title/Text=LEVEL COMPLETE", "Canvas/PanelWin/Frame/Total/TxtCointAll=50",
          "Canvas/PanelWin/Frame/Progress/Track/TxtProcess=35%", "Canvas/PanelWin/Frame/BtnNext/Label=NEXT"},
         {"Canvas/PanelPlayGame/", "Canvas/PanelLose/", "Canvas/PanelMain/"}},
        // A world label over the castle comes before the screen's interface.
        {"base map", "SceneConstruction", [this] { seconds(1.5); },
         {"Map/LabelCastle=CASTLE", "Map/LabelCastle/State=LEVEL 1", "Map/LabelLibrary/State=BUILD: 3",
          "Canvas/TopBar/Coins/TxtCoint=0", "Canvas/BtnUpgrade/Text=BUILD"},
         {"Canvas/PanelUpgrade/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The old game must be gone before its data folder is deleted, so that it cannot write
        // there afterwards.
        app.reset();
        std::filesystem::remove_all(dir.path / "data"); // a fresh save for each screen
        start({}, c.scene);
        c.reach();
        const std::vector<std::string> got = texts();
        std::string all;
        for (const auto& g : got) all += "\n  " + g;
        // The cursor only moves forward and is shared by all wanted texts, so a text drawn before
        // the previous match counts as missing. Once one is not found, the cursor stays at the end
        // and the later ones fail too.
        size_t at = 0;
        for (const std::string& want : c.want) {
            while (at < got.size() && got[at] != want) ++at;
            EXPECT_LT(at, got.size()) << "missing or out of order: " << want << "\nshown:" << all;
        }
        // rfind with position 0 matches only at the start, so it gives 0 for a path under the
        // prefix and npos otherwise.
        for (const std::string& prefix : c.absent)
            for (const std::string& g : got) EXPECT_NE(g.rfind(prefix, 0), 0u) << "hidden but listed: " << g;
    }
}

} // namespace
