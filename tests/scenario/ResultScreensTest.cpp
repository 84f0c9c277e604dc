// Levels 1 to 5 played from the main panel through each result panel, in the
// test's own process: every win pays at once and counts up, the multiplied
// payout pays after a completed video, the gift bar fills across wins and
// offers its hat, level 5 is a bonus level that asks for a rating, and a loss
// pays its consolation and builds the same level again.
#include <gtest/gtest.h>

#include <string>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "app/Snapshot.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/infoPlayer.h"
#include "game/run/Drag.h"
#include "game/run/GameBonusManager.h"
#include "game/run/GameManager.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventPanelGame.h"
#include "game/run/startGame.h"
#include "game/siege/castleManager.h"
#include "game/ui/eventPanelWin.h"

namespace {

constexpr const char* kWin = "Canvas/PanelWin/";

class ResultScreens : public InProcessGame {
protected:
    bool shown(panelType t) { return eventPanelGame::instance->isShown(t); }
    bool active(const std::string& path) {
        auto* o = w().findIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
    nlohmann::ordered_json store() { return Snapshot::take(*app, "check")["store"]; }
    int stored(const std::string& key) {
        auto s = store();
        return s.contains(key) ? s[key]["value"].get<int>() : 0;
    }

    // From the main panel: hold to run to the end of the track.
    void runToTheEnd() {
        for (int i = 0; i < 600 && !shown(panelType::PanelMain); ++i) app->step(kFrame);
        ASSERT_TRUE(shown(panelType::PanelMain));
        bridge::pointerDown(w(), {kHoldX, kHoldY});
        app->step(kFrame);
        ASSERT_TRUE(shown(panelType::PanelPlayGame));
        engine::GameObject* end = castleManager::instance ? castleManager::instance->posStartBattle.get()
                                                          : eventHomVang::instance->posStartBattle.get();
        ASSERT_TRUE(end);
        for (int i = 0; i < 90 * 60 && Drag::instance->transform().position().z < end->transform().position().z; ++i)
            app->step(kFrame);
        bridge::pointerUp(w(), {kHoldX, kHoldY});
        app->step(kFrame);
    }
};

TEST_F(ResultScreens, FiveWinsAndALossPayStoreAndRouteOn) {
    ASSERT_TRUE(click("Canvas/PanelDaily/Frame/BtnClose"));
    for (int levelNumber = 1; levelNumber <= 5; ++levelNumber) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        runToTheEnd();
        EXPECT_EQ(castleManager::instance.get() == nullptr, levelNumber == 5) << "level 5 ends at the gold chest";
        // What the track gave (a gift box, bonus coins) is its own; the panel adds its payout to it.
        int coins = stored("cointPlayer");
        const int bonusCoins = GameBonusManager::allCointGet;
        GameManager::instancerManager->showHideWinLose(true);
        seconds(4.1);
        ASSERT_TRUE(shown(panelType::PanelWin));
        EXPECT_FALSE(active("Canvas/BtnStart/Hint")) << "no start hint under the result";

        const int paid = levelNumber == 5 ? 100 + bonusCoins : 50;
        coins += paid;
        EXPECT_EQ(stored("level"), levelNumber) << "the level moves on when the panel opens";
        EXPECT_EQ(stored("cointPlayer"), coins) << "paid before any animation";
        EXPECT_EQ(eventPanelWin::instance->txtClaimX->text, "+" + std::to_string(3 * paid));

        // The video button pays twice the payout again (3 × in all).
        seconds(1.2);
        ASSERT_TRUE(click(std::string(kWin) + "Frame/BtnClaimX"));
        seconds(0.1);
        coins += 2 * paid;
        EXPECT_EQ(stored("cointPlayer"), coins);
        EXPECT_EQ(eventPanelWin::instance->txtCointAll->text, std::to_string(3 * paid));
        EXPECT_FALSE(active(std::string(kWin) + "Frame/BtnClaimX"));

        seconds(3);
        if (levelNumber == 3) {
            // Three wins of 35 % fill the first gift: the viking helmet, for a video.
            ASSERT_TRUE(active(std::string(kWin) + "PanelGiftProcess"));
            ASSERT_TRUE(click(std::string(kWin) + "PanelGiftProcess/Frame/BtnClaim"));
            seconds(0.1);
            EXPECT_EQ(stored("HatOpen5"), 1);
            EXPECT_EQ(stored("hatSelect"), 5);
            seconds(2);
        }
        if (levelNumber == 5) {
            ASSERT_TRUE(active(std::string(kWin) + "PanelRate")) << "the fifth level asks for a rating";
            ASSERT_TRUE(click(std::string(kWin) + "PanelRate/Frame/Stars/Star4"));
            EXPECT_EQ(stored("isRate"), 0) << "a lower answer asks again later";
            seconds(2);
        }
        EXPECT_EQ(stored("processNow"), (levelNumber <= 2 ? 35 * levelNumber : levelNumber == 3 ? 0 : 25 * (levelNumber - 3)));
        ASSERT_TRUE(click(std::string(kWin) + "Frame/BtnNext"));
        if (shown(panelType::PanelGiftBox)) {
            ASSERT_TRUE(click("Canvas/PanelGiftBox/Frame/BtnContinue"));
            app->step(kFrame);
        }
        if (shown(panelType::PanelGiftKey)) {
            // One chest per key, then moving on is offered.
            for (const char* chest : {"Box1", "Box2", "Box3"})
                ASSERT_TRUE(click(std::string("Canvas/PanelGiftKey/Frame/Boxes/") + chest + "/ChestLid"));
            ASSERT_TRUE(click("Canvas/PanelGiftKey/Frame/Buttons/BtnContinue"));
        }
        for (int i = 0; i < 120 && (shown(panelType::PanelGiftKey) || shown(panelType::PanelGiftBox)); ++i) app->step(kFrame);
    }
    EXPECT_EQ(stored("saveLevelBonus"), 5);
    EXPECT_EQ(stored("indexLevelBonus"), 1);
    EXPECT_EQ(stored("indexProcess"), 1);
    EXPECT_EQ(stored("key"), infoPlayer::key);
    EXPECT_LT(infoPlayer::key, 3) << "complete keys were taken to the chests";

    // Level 6 lost on the track: the consolation is paid, the level stays.
    int coins = stored("cointPlayer");
    runToTheEnd(); // the track's traps may already have taken the crowd
    GameManager* run = GameManager::instancerManager.get();
    while (run->parentAllPlayer->transform().childCount() > 0)
        run->parentAllPlayer->transform().child(0)->setParent(&run->playerDied->transform());
    // Lost on the track the panel comes after 4 s; a crowd that reached the castle loses in the battle, after 6 s.
    for (int i = 0; i < 600 && !shown(panelType::PanelLose); ++i) app->step(kFrame);
    ASSERT_TRUE(shown(panelType::PanelLose));
    coins += 20;
    EXPECT_EQ(stored("cointPlayer"), coins);
    seconds(3);
    ASSERT_TRUE(click("Canvas/PanelLose/Frame/ButtonReplay"));
    EXPECT_EQ(stored("level"), 5) << "replay builds the same level";
    seconds(1.5);
    EXPECT_TRUE(shown(panelType::PanelMain));
    EXPECT_TRUE(active("Canvas/BtnStart/Hint")) << "the hint is back on the main screen";

    // The shop covers the start area too: no hint under it, and a press there starts nothing.
    ASSERT_TRUE(click("Canvas/PanelMain/MainMeta/BtnShop"));
    app->step(kFrame);
    EXPECT_FALSE(active("Canvas/BtnStart/Hint"));
    w().findIncludingInactive("Canvas/BtnStart")->getComponent<startGame>()->pressStart();
    app->step(kFrame);
    EXPECT_TRUE(shown(panelType::PanelMain)) << "the run did not start under the shop";
    ASSERT_TRUE(click("Canvas/PanelShop/Frame/BtnClose"));
    app->step(kFrame);
    EXPECT_TRUE(active("Canvas/BtnStart/Hint"));
}

} // namespace
