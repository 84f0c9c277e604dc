/*
 * Plays a small level frame by frame and checks how the run controller reacts to a lost crowd, a
 * declared win and a speed boost. The fixture builds the profile, sound, panels and camera, then a
 * level with two crowd members, and runs a frame before it opens the play panel. Delays are
 * checked in simulated time, by looking shortly before and shortly after the moment something is
 * due. Losses are provoked by emptying the crowd, while the win is announced by a direct call.
 */
#include "game/RunFixture.h"
#include "game/siege/castleManager.h"
#include "game/siege/moveBattle.h"

namespace {

class RunController : public RunFixture {
public:
    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildSound();
        buildPanels();
        buildCamera();
        buildLevel(2);
        frames(1);
        panels->showHidePanel(panelType::PanelPlayGame);
        // Reading the sounds also empties the list, so this drops whatever the set-up played.
        sounds();
    }
    // Every crowd member leaves for the dead holder, as deaths do.
    void wipeOutCrowd() {
        // setParent takes the member out of the crowd's child list, so the next one moves up to
        // index 0; a loop with a rising index would skip members.
        while (crowd->transform().childCount() > 0)
            crowd->transform().child(0)->setParent(&dead->transform());
    }
};

TEST_F(RunController, StartsAtNormalSpeedAndHandsTheCameraItsTarget) {
    EXPECT_FLOAT_EQ(run->speedRun, 10.0f);
    EXPECT_EQ(camera->target.get(), target);
    EXPECT_FLOAT_EQ(target->transform().localPosition().z, 0.0f) << "the target starts level with the crowd";
    EXPECT_FLOAT_EQ(target->transform().localPosition().y, 1.0f);
    EXPECT_EQ(GameManager::instancerManager.get(), run);
}

TEST_F(RunController, ALossOnTheTrackShowsTheLosePanelAfterFourSecondsWithoutASound) {
    wipeOutCrowd();
    frames(1);
    EXPECT_TRUE(run->isEnemyWin);
    seconds(3.9);
    EXPECT_FALSE(shown(panelType::PanelLose));
    seconds(0.2);
    EXPECT_TRUE(shown(panelType::PanelLose));
    EXPECT_FALSE(shown(panelType::PanelPlayGame));
    for (auto& s : sounds()) EXPECT_EQ(s.find("audioClipLose"), std::string::npos) << s;
}

TEST_F(RunController, ALossInBattleSoundsAtOnceAndShowsThePanelAfterSixSeconds) {
    // The castle stays inactive until the listener is added, so no dance raised once it is awake
    // goes uncounted.
    auto* castleObject = inactive("castle");
    auto* castle = castleObject->addComponent<castleManager>();
    int danced = 0;
    castle->actionEnemyDance.add([&] { ++danced; });
    castleObject->setActive(true);
    auto* mover = w().createObject("mover")->addComponent<moveBattle>();
    mover->targetCameraFollow = target;
    frames(1);
    run->isBattle = true;

    wipeOutCrowd();
    frames(1);
    // Kept in a variable because the search needs both ends of one list, and a second read would
    // find it emptied.
    const auto heard = sounds();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "audioSourceInGame/audioClipLose/play"), heard.end());
    seconds(1.9);
    EXPECT_EQ(danced, 0);
    seconds(0.2);
    EXPECT_EQ(danced, 1) << "the defenders celebrate after 2 s";
    EXPECT_FLOAT_EQ(target->transform().localPosition().y, 1.0f - 12.0f) << "the battle camera pulls back";
    EXPECT_FLOAT_EQ(target->transform().localPosition().z, 15.0f);
    // 2.1 s have passed since the loss was noticed; 3.8 more make 5.9 and the next 0.2 make 6.1,
    // one on each side of the 6 s mark.
    seconds(3.8);
    EXPECT_FALSE(shown(panelType::PanelLose));
    seconds(0.2);
    EXPECT_TRUE(shown(panelType::PanelLose));
    seconds(10);
    EXPECT_EQ(danced, 1) << "the lose display runs once per level";
}

TEST_F(RunController, ASecondBoostDuringABoostEndsAtTheFirstEndsTime) {
    auto* fx = w().createObject("speedFx", &run->transform());
    fx->setActive(false);
    run->effectSpeed = fx;
    run->flashMap();
    EXPECT_TRUE(run->isFlash);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_FLOAT_EQ(run->speedRun, 20.0f);
    seconds(1.0);
    // The first boost is due to end at 2.0 s and this one, begun at 1.0 s, at 3.0 s. The checks
    // fall at 1.95, 2.05 and 3.05 s.
    run->flashMap();
    seconds(0.95);
    EXPECT_TRUE(run->isFlash);
    seconds(0.1);
    EXPECT_FALSE(run->isFlash) << "the first end still ends the boost at its time";
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FLOAT_EQ(run->speedRun, 10.0f);
    seconds(1.0);
    EXPECT_FALSE(run->isFlash) << "the second end finds it already ended";
    EXPECT_FLOAT_EQ(run->speedRun, 10.0f);
}

TEST_F(RunController, AWinDeclaredElsewhereShowsTheWinPanelFourSecondsLater) {
    run->showHideWinLose(true);
    seconds(3.9);
    EXPECT_FALSE(shown(panelType::PanelWin));
    seconds(0.2);
    EXPECT_TRUE(shown(panelType::PanelWin));
}

} // namespace
