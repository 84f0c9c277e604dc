// Level 1 played in this process from the main panel to its win panel
// through the castle siege, and a bonus level to its gold chest.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/combat/playerManager.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventGate.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"

namespace {

class Siege : public InProcessGame {
protected:
    void SetUp() override {
        start();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(click("Canvas/PanelDaily/Frame/BtnClose"));
    }
    bool shown(panelType t) { return eventPanelGame::instance->isShown(t); }
    GameManager& run() { return *GameManager::instancerManager; }

    // Holds from the main panel until the approach takes the crowd over, then lets go.
    void runToTheApproach() {
        for (int i = 0; i < 600 && !shown(panelType::PanelMain); ++i) step();
        ASSERT_TRUE(shown(panelType::PanelMain));
        bridge::pointerDown(w(), {kHoldX, kHoldY});
        for (int i = 0; i < 90 * 60 && !run().isBattle; ++i) step();
        ASSERT_TRUE(run().isBattle) << "the crowd reached the approach";
        bridge::pointerUp(w(), {kHoldX, kHoldY});
    }
};

TEST_F(Siege, LevelOneHeldThroughIsWonAtTheCastle) {
    ASSERT_TRUE(castleManager::instance);
    castleManager& castle = *castleManager::instance;
    const int defenders = static_cast<int>(castle.posSpawn->transform().childCount());
    EXPECT_EQ(defenders, 3) << "level 1's row";
    runToTheApproach();
    const int crowd = run().crowdCount();
    EXPECT_GE(crowd, defenders) << "holding through level 1 gathers a crowd that can win";

    // Carried to the battle line, lined up in rows of seven.
    seconds(run().timeBattle + run().timeSetUpBattle + 0.2);
    EXPECT_LT(glm::distance(Drag::instance->transform().position(), castle.allyAnchor->transform().position()), 0.5f);
    std::set<long> rows;
    for (auto& m : run().parentAllPlayer->transform().children())
        rows.insert(std::lround(m->transform().localPosition().z * 10));
    EXPECT_EQ(static_cast<int>(rows.size()), (crowd + 6) / 7) << "rows of seven";

    // The battle ticks, the castle empties, the crowd marches and the gate falls.
    eventGate* gate = castle.gameObject().getComponentInChildren<eventGate>();
    ASSERT_NE(gate, nullptr);
    bool ticked = false;
    double hit = -1;
    for (int i = 0; i < 60 * 60 && !shown(panelType::PanelWin); ++i) {
        step();
        ticked = ticked || eventBattleWithEnemyInCastle::instacne->isInvoking("countDownBattleAlly");
        if (hit < 0 && gate->destroyed()) hit = now;
    }
    EXPECT_TRUE(ticked);
    ASSERT_GE(hit, 0) << "the crowd shot the gate";
    ASSERT_TRUE(shown(panelType::PanelWin));
    EXPECT_NEAR(now - hit, 8.0, 2 * kFrame) << "the win panel follows the gate's first hit by 8 s";
    EXPECT_EQ(castle.posSpawn->transform().childCount(), 0u);
    EXPECT_FALSE(castle.gate->activeSelf()) << "the gate fell";
    EXPECT_TRUE(run().parentAllPlayer->transform().childCount() > 0);
    EXPECT_TRUE(playerManager::instance->aniPlayer->getBool("dance")) << "the crowd dances";
    EXPECT_FALSE(run().isEnemyWin);
    EXPECT_EQ(infoPlayer::level, 1) << "the win panel moved the level on";
}

TEST_F(Siege, ACastleTooStrongWinsAndItsDefendersDance) {
    // Defenders far stronger than a level 1 crowd: 90 + 8 % × 90 × 400 hit points each.
    profile::set(infoPlayer::levelUpHPEnemy, 400);
    castleManager& castle = *castleManager::instance;
    runToTheApproach();
    double emptied = -1;
    for (int i = 0; i < 240 * 60 && !shown(panelType::PanelLose); ++i) {
        step();
        if (emptied < 0 && run().crowdCount() == 0) emptied = now;
    }
    ASSERT_GE(emptied, 0) << "the crowd was wiped out";
    ASSERT_TRUE(shown(panelType::PanelLose));
    EXPECT_NEAR(now - emptied, 6.0, 3 * kFrame) << "the lose panel 6 s after the last member fell";
    ASSERT_GT(castle.posSpawn->transform().childCount(), 0u);
    for (auto& d : castle.posSpawn->transform().children())
        EXPECT_TRUE(d->getComponent<engine::Animator>()->getBool("dance")) << "the defenders celebrate";
    EXPECT_TRUE(castle.gate->activeSelf());
}

TEST_F(Siege, ABonusLevelEndsAtItsGoldChest) {
    profile::set(infoPlayer::level, 4);
    eventLoadLevel::instance->loadLevel();
    seconds(0.2);
    ASSERT_FALSE(castleManager::instance) << "level 5 has no castle";
    ASSERT_TRUE(eventHomVang::instance);
    eventHomVang& chest = *eventHomVang::instance;
    runToTheApproach();
    double hit = -1;
    for (int i = 0; i < 60 * 60 && !shown(panelType::PanelWin); ++i) {
        step();
        if (hit < 0 && !chest.box->enabled()) hit = now;
    }
    ASSERT_GE(hit, 0) << "the crowd shot the chest";
    ASSERT_TRUE(shown(panelType::PanelWin));
    EXPECT_NEAR(now - hit, 8.0, 2 * kFrame);
    EXPECT_FALSE(chest.hom->activeSelf()) << "the chest burst";
    EXPECT_FALSE(eventBattleWithEnemyInCastle::instacne->isInvoking("waitBattleAllyWithEnemy"))
        << "no battle at a chest";
}

} // namespace
