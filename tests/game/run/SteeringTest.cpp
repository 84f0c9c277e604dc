/*
 * Drives the crowd with simulated touches and checks the way from the finger to the movement:
 * steering and lean, the run and its coast after a release, the boost, the follow target and
 * camera, and the start area that opens the run. The steering tests set the start flag by hand,
 * whereas the start area tests clear it again and go through the panels. Input is set first and
 * takes effect in the next frame, so a position is read, a frame is run and the position is read
 * again. The side flags in Drag are static and therefore shared by everything in the program.
 */
#include "game/RunFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/run/startGame.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

// Builds a running level with a single crowd member and no panels. The sound list is emptied last,
// so a test hears just what its own input causes.
class Steering : public RunFixture {
public:
    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildSound();
        buildCamera();
        buildLevel(1);
        frames(1);
        run->isStartGame = true; // the HUD would set it
        sounds();
    }
    engine::Vec3 carrierPos() const { return carrier->transform().position(); }
};

// One row of the steering table: an optional earlier drag, the drag under test, which sides are
// open, and what one frame must make of them.
struct SteerCase {
    const char* what;
    float previousPx;     // a drag in the frame before, screen pixels (0: none)
    float px;             // this frame's drag
    // True means the side is open; false stands for a wall that refuses drags toward it.
    bool dragLeft, dragRight;
    // A 10 px drag gives 0.27 * 0.5 = 0.135. A 30 px drag is three times as long but gives 0.27 *
    // 1.1 = 0.297, because the speed is capped.
    float dx;             // sideways move of this frame
    // The expected lean. A slow drag leaves it as it was: after 30 px to the right, 10 px back to
    // the left moves the crowd left while it still leans right.
    bool moveLeft, moveRight;
    // Dragging away from a wall opens its side again, while pushing into it leaves it closed.
    bool dragLeftAfter, dragRightAfter;
};

class SteeringTable : public Steering, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTable, MovesSidewaysAndSetsTheLean) {
    const auto& c = GetParam();
    press();
    frames(1);
    // The finger's position is tracked from where the press began, so that each move amounts to
    // the wanted drag.
    float x = 540;
    if (c.previousPx != 0) {
        x += c.previousPx;
        move(x);
        frames(1);
    }
    // Set after the earlier drag, so that the walls apply to the measured frame alone and the
    // earlier drag cannot change them.
    Drag::isDragLeft = c.dragLeft;
    Drag::isDragRight = c.dragRight;
    const engine::Vec3 before = carrierPos();
    move(x + c.px);
    frames(1);
    const engine::Vec3 after = carrierPos();
    EXPECT_NEAR(after.x - before.x, c.dx, 1e-5);
    EXPECT_NEAR(after.z - before.z, 10.0f / 60.0f, 1e-4) << "the crowd advances whatever the sides";
    EXPECT_EQ(run->isMoveLeft, c.moveLeft);
    EXPECT_EQ(run->isMoveRight, c.moveRight);
    EXPECT_EQ(Drag::isDragLeft, c.dragLeftAfter);
    EXPECT_EQ(Drag::isDragRight, c.dragRightAfter);
}

// "Mouse X" is 0.1 per reference pixel: 30 px is -3, 10 px is -1.
INSTANTIATE_TEST_SUITE_P(
    Table, SteeringTable,
    ::testing::Values(
        SteerCase{"fast left is capped and leans", 0, -30, true, true, 0.27f * -1.1f, true, false, true, true},
        SteerCase{"slow left keeps the lean flags", 30, -10, true, true, 0.27f * -0.5f, false, true, true, true},
        SteerCase{"fast right is capped and leans", 0, 30, true, true, 0.27f * 1.1f, false, true, true, true},
        SteerCase{"right wall blocks a right drag", 30, 30, true, false, 0, false, false, true, false},
        SteerCase{"leaving the right wall frees it", 0, -10, true, false, 0.27f * -0.5f, false, false, true, true},
        SteerCase{"left wall blocks a left drag", -30, -30, false, true, 0, false, false, false, true},
        SteerCase{"leaving the left wall frees it", 0, 10, false, true, 0.27f * 0.5f, false, false, true, true},
        SteerCase{"a resting finger stops the lean", 30, 0, true, true, 0, false, false, true, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Steering, ReleasingCoastsOneAndAHalfUnitsAndStopsTheRunSound) {
    press();
    frames(30);
    EXPECT_TRUE(carrier->isRun);
    EXPECT_THAT(sounds(), ::testing::ElementsAre("audioSourceRun/audioClipRun/play"));
    // Taken before the release, so the 1.5 units cover the release frame too. A last running step
    // in that frame would add 10 / 60 and fail the check below.
    const float z0 = carrierPos().z;
    release();
    frames(1);
    EXPECT_FALSE(carrier->isRun);
    EXPECT_THAT(sounds(), ::testing::ElementsAre("audioSourceRun/audioClipRun/stop"));
    // Partway through the coast the crowd must have moved without having arrived, which rules out
    // a jump straight to the end.
    seconds(0.35);
    EXPECT_GT(carrierPos().z, z0 + 0.1f);
    EXPECT_LT(carrierPos().z, z0 + 1.5f);
    seconds(0.4);
    EXPECT_NEAR(carrierPos().z, z0 + 1.5f, 1e-3);
    seconds(1.0);
    EXPECT_NEAR(carrierPos().z, z0 + 1.5f, 1e-3) << "without the finger the crowd stands still";
}

TEST_F(Steering, APressDuringTheCoastStopsIt) {
    press();
    frames(10);
    release();
    frames(5);
    press();
    frames(1);
    // Measured one frame after the new press. The next 30 frames at speed 10 make exactly 5 units,
    // so any rest of the coast would show as extra distance.
    const float z0 = carrierPos().z;
    frames(30);
    EXPECT_NEAR(carrierPos().z, z0 + 30 * 10.0f / 60.0f, 1e-3) << "only the run moves it, no coast on top";
}

TEST_F(Steering, DuringABoostTheCrowdRunsWithoutTheFingerAndTheSoundStopsAfter) {
    press();
    frames(5);
    // Drops the start of the run sound, so that the check after the release sees nothing but the
    // release.
    sounds();
    run->flashMap(); // 2 s at speed 20
    frames(1);
    release();
    frames(1);
    EXPECT_TRUE(sounds().empty()) << "a release during a boost changes no sound";
    seconds(1.0);
    const float z0 = carrierPos().z;
    seconds(0.5);
    EXPECT_NEAR(carrierPos().z - z0, 0.5f * 20.0f, 0.05f);
    // This passes the end of the 2 s boost. The finger was lifted long before, yet the stop sound
    // comes only now, when the boost no longer carries the crowd.
    seconds(0.6);
    EXPECT_FALSE(run->isFlash);
    EXPECT_THAT(sounds(), ::testing::ElementsAre("audioSourceRun/audioClipRun/stop"));
    const float z1 = carrierPos().z;
    seconds(0.5);
    EXPECT_FLOAT_EQ(carrierPos().z, z1);
}

TEST_F(Steering, NothingMovesBeforeTheStartInBattleOrAfterALoss) {
    struct Case {
        bool started, battle, lost;
    };
    for (Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        run->isStartGame = c.started;
        run->isBattle = c.battle;
        run->isEnemyWin = c.lost;
        press();
        frames(1);
        // The finger is held down and also moves 60 px sideways, so both running and steering
        // would show up in the position.
        move(600);
        const engine::Vec3 before = carrierPos();
        frames(10);
        EXPECT_EQ(carrierPos(), before);
        // Lifts the finger so that the next case begins with a new press.
        release();
        frames(1);
    }
}

struct FollowCase {
    std::vector<engine::Vec2> members; // x, z
    // The expected place of the target: the median x and the smallest z, which may come from
    // different members.
    float x, z;
};

class FollowTarget : public RunFixture, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowTarget, IsTheMedianSidewaysAndTheRearmostAlongTheTrack) {
    const auto& c = GetParam();
    buildCamera();
    // Starts with no members, so the median is taken over the table's members alone.
    buildLevel(0);
    frames(1);
    for (size_t i = 0; i < c.members.size(); ++i) {
        auto* m = w().createObject("m" + std::to_string(i), &crowd->transform());
        m->transform().setPosition({c.members[i].x, 0, c.members[i].y});
    }
    // None of the three coordinates checked below comes from the 99 passed in.
    camera->updateTargetFollow(99.0f);
    EXPECT_FLOAT_EQ(target->transform().position().x, c.x);
    EXPECT_FLOAT_EQ(target->transform().position().z, c.z);
    EXPECT_FLOAT_EQ(target->transform().position().y, 1.0f) << "the target keeps its own height";
}

// With four members, x sorts to -1, 0, 2, 5 and the upper of the two middle values, 2, is taken;
// the smallest z is 1. Three members give the true middle, 0, and a lone member is its own median.
INSTANTIATE_TEST_SUITE_P(Table, FollowTarget,
                         ::testing::Values(FollowCase{{{-1, 3}, {0, 1}, {2, 4}, {5, 2}}, 2, 1},
                                           FollowCase{{{5, 8}, {-1, 9}, {0, 7}}, 0, 7},
                                           FollowCase{{{1.5f, 6}}, 1.5f, 6}));

TEST_F(Steering, AnEmptyCrowdLeavesTheFollowTargetWhereItIs) {
    // The level was built with one member, so moving it away leaves the crowd empty and there is
    // no median to take.
    crowd->transform().child(0)->setParent(&dead->transform());
    const engine::Vec3 before = target->transform().position();
    camera->updateTargetFollow(0);
    EXPECT_EQ(target->transform().position(), before);
}

TEST_F(Steering, TheFollowCameraEasesTowardTheTargetOnlyWhileFollowing) {
    // From the origin, the first step of an eighth of the way lands on goal * 0.125. Each frame
    // leaves 7/8 of the gap, so 200 more frames close it to far below the tolerance.
    camera->gameObject().transform().setPosition({0, 0, 0});
    frames(1);
    EXPECT_EQ(camera->transform().position(), engine::Vec3(0, 0, 0));
    camera->isFollow = true;
    const engine::Vec3 goal = target->transform().position() + camera->offset;
    frames(1);
    EXPECT_NEAR(glm::distance(camera->transform().position(), goal * 0.125f), 0.0f, 1e-4);
    frames(200);
    EXPECT_NEAR(glm::distance(camera->transform().position(), goal), 0.0f, 1e-3);
}

// Puts the start component on the start button's object and shows the main panel. The start flag
// set by the base fixture is cleared, so these tests begin before the run does.
class StartArea : public Steering {
public:
    startGame* area = nullptr;
    void SetUp() override {
        Steering::SetUp();
        run->isStartGame = false;
        buildPanels();
        auto* o = &panels->btnStart.get()->transform().gameObject();
        area = o->addComponent<startGame>();
        panels->showHidePanel(panelType::PanelMain);
        frames(1);
    }
};

TEST_F(StartArea, ACoveringScreenHidesTheHintAndSwallowsThePress) {
    ASSERT_TRUE(hint->activeSelf());
    for (panelType cover : {panelType::PanelWin, panelType::PanelLose, panelType::PanelDaily, panelType::PanelGiftBox,
                            panelType::PanelLoading}) {
        SCOPED_TRACE(panelTypeName(cover));
        panels->showHidePanel(cover);
        frames(1);
        EXPECT_FALSE(hint->activeSelf()) << "no hint under the screen";
        // Called directly, without the interface in between, so the refusal has to come from
        // pressStart itself.
        area->pressStart();
        EXPECT_TRUE(shown(cover)) << "a press under it starts nothing";
        EXPECT_FALSE(shown(panelType::PanelPlayGame));
        panels->showHidePanel(panelType::PanelMain);
        frames(1);
        EXPECT_TRUE(hint->activeSelf()) << "the hint comes back with the main screen";
    }
    // The same call works once nothing covers the main screen, which shows that the covers caused
    // the refusals.
    area->pressStart();
    EXPECT_TRUE(shown(panelType::PanelPlayGame));
}

TEST_F(StartArea, TheFirstPressShowsTheHudAndTheHintComesBackAfterARelease) {
    panels->showHidePanel(panelType::PanelMain);
    area->pressStart();
    EXPECT_TRUE(shown(panelType::PanelPlayGame));
    EXPECT_FALSE(hint->activeSelf());
    area->releaseStart();
    seconds(1.9);
    EXPECT_FALSE(hint->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(hint->activeSelf());
    area->pressStart();
    EXPECT_FALSE(hint->activeSelf());
    area->releaseStart();
    // The hint is due 2 s after the release, which is 1 s after the next press. The 2 s wait that
    // follows goes past that moment.
    seconds(1.0);
    area->pressStart(); // a new press cancels the pending hint
    seconds(2.0);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(StartArea, NoHintInTheCastlePhase) {
    area->pressStart();
    // Set between the press and the release, so it is the release that must not bring the hint
    // back; 3 s is well past its usual 2 s delay.
    run->isBattle = true;
    area->releaseStart();
    seconds(3);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(StartArea, ReleasingOneOfTwoFingersDoesNotReArmTheHint) {
    area->pressStart();
    input().touchBegan(0, {400, 1200});
    input().touchBegan(1, {700, 1200});
    frames(1);
    input().touchEnded(1, {700, 1200});
    frames(1);
    // A finger that has just been lifted still counts in this frame, so 2 means that one finger
    // stays down. The test makes sense only in this state, hence the assert.
    ASSERT_EQ(input().touchCount(), 2);
    area->releaseStart();
    EXPECT_FALSE(area->isShow);
    seconds(3);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(StartArea, APressRoutedByTheInterfaceStartsTheRunAndSteersInTheSameHold) {
    w().system<engine::UiSystem>();
    // The canvas stays inactive until the band and its components are complete, so they wake
    // together.
    auto* canvas = inactive("canvas");
    canvas->addComponent<engine::Canvas>();
    canvas->addComponent<engine::RectTransform>();
    // A full-width band from y = 800 to y = 1500 (screen pixels from the top).
    auto* band = w().createObject("band", &canvas->transform());
    auto* rect = band->addComponent<engine::RectTransform>();
    rect->sizeDelta = {1080, 700};
    // The band's middle lies 1150 px from the top and the screen's middle 960 px. With y pointing
    // up, the offset is 960 - 1150 = -190.
    rect->anchoredPosition = {0, 960 - 1150};
    // The image is fully transparent but still gives the band something for a press to hit.
    band->addComponent<engine::Image>()->setAlpha(0);
    auto* routed = band->addComponent<startGame>();
    canvas->setActive(true);
    // The test never sets the start flag itself, so the run has to begin through this panel when
    // it is shown.
    panelObjects[static_cast<size_t>(panelType::PanelPlayGame)]->addComponent<eventPanelGamePlay>();
    frames(1);
    panels->showHidePanel(panelType::PanelMain);

    press(540, 300); // above the band
    frames(1);
    release(540, 300);
    frames(1);
    EXPECT_TRUE(shown(panelType::PanelMain));

    press(100, 1450);
    frames(1);
    EXPECT_TRUE(shown(panelType::PanelPlayGame));
    EXPECT_FALSE(routed->isShow);
    // No new press happens here: the finger that opened the panel slides 40 px left, enough for a
    // lean.
    move(60, 1450);
    frames(1);
    EXPECT_TRUE(carrier->isRun) << "the same hold runs the crowd";
    EXPECT_TRUE(run->isMoveLeft);
}

} // namespace
