/*
 * Steps a world frame by frame and checks where the moving parts of each machine are at chosen
 * world times. The tests share a pattern: build objects inactive, set the component's fields,
 * activate, then let time pass and sample the pose. Machines set off by a button listen to a hub,
 * obsSpikesCouple or obsGunSpikes, which the tests reach through its static instance; the hub is
 * therefore activated before anything uses that instance. The button tests go the whole way from a
 * collider entering the trigger to the machine's reaction, while the timing tests invoke the hub's
 * action directly.
 */
#include <cmath>

#include "TrackFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/tween/Tween.h"
#include "game/run/bulletGunSpikes.h"
#include "game/run/obsBallScale.h"
#include "game/run/obsDualRotatingPendulums.h"
#include "game/run/obsDualSwatter.h"
#include "game/run/obsGunSpikes.h"
#include "game/run/obsHammer.h"
#include "game/run/obsMobileDoor.h"
#include "game/run/obsRollBall.h"
#include "game/run/obsSpikeSpin.h"
#include "game/run/obsSpikeWall.h"
#include "game/run/obsSpikesCouple.h"
#include "game/run/obsSpikesDoor.h"
#include "game/run/onTriggerButton.h"

namespace {

using engine::Vec3;

// Compares axis by axis, not by distance, and strictly: a difference of exactly eps on one axis
// already counts as apart.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}
// Local z rotation in degrees, in (-180, 180].
float zAngle(engine::GameObject& o) {
    // An angle reported as 310 becomes -50, the form the pendulum checks compare with; 180 itself
    // stays 180.
    float z = o.transform().localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}
// The same folding for y, so a door turned to 270 reads as -90.
float yAngle(engine::GameObject& o) {
    float y = o.transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

// Times given to until are absolute, so a test that wants a delay adds it to w().time() itself,
// and a time already past runs no frame. The 1e-9 margin keeps rounding in the summed time from
// costing an extra frame.
class Machines : public TrackFixture {
public:
    // Runs until the world time reaches t (seconds since the world began).
    void until(double t) {
        while (w().time() + 1e-9 < t) w().step(kFrame);
    }
    // A button of a kind, at the origin, ready for the crowd.
    engine::GameObject* button(typeButtonObs type) {
        auto* b = piece("button", {1.6f, 0.8f, 1.6f});
        // The type is set while the button is still inactive, so activation already finds the
        // right kind.
        b->addComponent<onTriggerButton>()->type = type;
        b->setActive(true);
        return b;
    }
};

// The spike walls: an automatic one cycles from the start (2 s wait, 0.2 s up,
// 1 s wait, 1 s down); a button-driven one stays put until its button, then
// rises at once and cycles from its first downward step on.
struct WallSample {
    // World time in seconds. Samples of a case must ascend, because until cannot step back.
    double t;
    bool up; // at vectorUp, else at vectorDown (the scene position)
};
struct SpikeWallCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    bool isAuto;
    double buttonAt; // < 0: no button pressed
    std::vector<WallSample> samples;
};

class SpikeWalls : public Machines, public ::testing::WithParamInterface<SpikeWallCase> {};

TEST_P(SpikeWalls, FollowTheirCycle) {
    const SpikeWallCase& c = GetParam();
    // The hub goes active before the wall, so its instance exists by the time the wall starts.
    auto* hub = inactive("hub");
    hub->addComponent<obsSpikesCouple>();
    hub->setActive(true);
    const Vec3 down{0, -1.3f, 0}, up{0, 0, 0};
    auto* o = inactive("wall");
    // The wall is placed at vectorDown before activation, since a wall without its button is
    // expected to stay exactly there.
    o->transform().setLocalPosition(down);
    auto* wall = o->addComponent<obsSpikeWall>();
    wall->isAuto = c.isAuto;
    wall->vectorUp = up;
    wall->vectorDown = down;
    o->setActive(true);
    bool pressed = false;
    for (const WallSample& s : c.samples) {
        // The press falls between two samples. With buttonAt 5.0 the sample at 4.9 is checked
        // first; at the sample for 5.3 the world runs to 5.0, the action is invoked once, and only
        // then does time go on to 5.3.
        if (c.buttonAt >= 0 && !pressed && s.t > c.buttonAt) {
            until(c.buttonAt);
            obsSpikesCouple::instance->actionAniSpikes.invoke();
            pressed = true;
        }
        until(s.t);
        EXPECT_TRUE(near(o->transform().localPosition(), s.up ? up : down))
            << "at " << s.t << " s: y = " << o->transform().localPosition().y;
    }
}

// Samples sit 0.1 s from each change, which leaves room for steps that start a frame late.
// Automatic: rise from 2.0 to 2.2, hold to 3.2, fall to 4.2, wait to 6.2, up again by 6.4. Pressed
// at 5.0: up by 5.2, hold to 6.2, fall to 7.2, wait to 9.2, up again by 9.4.
INSTANTIATE_TEST_SUITE_P(
    Table, SpikeWalls,
    ::testing::Values(
        SpikeWallCase{"Automatic", true, -1, {{1.9, false}, {2.3, true}, {3.1, true}, {4.3, false}, {6.1, false}, {6.5, true}}},
        SpikeWallCase{"ButtonDrivenStaysPutWithoutItsButton", false, -1, {{2.3, false}, {6.5, false}, {12, false}}},
        SpikeWallCase{"ButtonDrivenRisesAtOnceThenCycles",
                      false,
                      5.0,
                      {{4.9, false}, {5.3, true}, {6.1, true}, {7.3, false}, {9.1, false}, {9.5, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Machines, SpikeGunFiresAtOnceThenEveryTwoPointTwoSeconds) {
    auto* hub = inactive("gun");
    hub->addComponent<obsGunSpikes>();
    hub->setActive(true);
    auto* o = inactive("spike", hub);
    o->transform().setLocalPosition({4, 1, 0});
    auto* spike = o->addComponent<bulletGunSpikes>();
    // A target in local space, not an offset: from (4, 1, 0) the spike is expected to arrive at
    // (-1, 1, 0).
    spike->vectorMove = {-1, 1, 0};
    o->setActive(true);
    until(1.0);
    EXPECT_TRUE(near(spike->posFirst, {4, 1, 0}));
    EXPECT_TRUE(near(o->transform().localPosition(), {4, 1, 0})) << "still before its button";

    obsGunSpikes::instance->actionObsGunSpikes.invoke();
    const double pressed = w().time();
    std::vector<double> shots; // when the spike reaches its shot position
    bool out = false;
    // Arrivals are due about 0.2, 2.4 and 4.6 s after the press and the next near 6.8, so a window
    // of 6 s holds exactly three.
    while (w().time() < pressed + 6.0) {
        w().step(kFrame);
        // Only the frame of arrival is recorded. While the spike stays at its shot position, out
        // remains true and blocks further entries until it has left.
        const bool atShot = near(o->transform().localPosition(), spike->vectorMove);
        if (atShot && !out) shots.push_back(w().time() - pressed);
        out = atShot;
    }
    // Each step of the cycle starts on the frame after the last one ends, so
    // a cycle may run up to two frames long.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[0], 0.2, 0.02);
    EXPECT_NEAR(shots[1] - shots[0], 2.2, 0.04);
    EXPECT_NEAR(shots[2] - shots[1], 2.2, 0.04);
}

TEST_F(Machines, RollingBallRollsOnTheFirstMemberAndIsGoneAfterThreeSeconds) {
    buildCrowd(2);
    auto* roll = piece("roll", {9, 2, 1});
    auto* machine = roll->addComponent<obsRollBall>();
    auto* ball = w().createObject("ball");
    // The ball is an object of its own, away from the trigger, so the crowd touches the trigger
    // and not the ball.
    ball->transform().setPosition({3, 1, 20});
    machine->ball = ball;
    const Vec3 points[3] = {{2, 1, 12}, {0, 1, 4}, {-1, 1, -10}};
    for (const Vec3& p : points) {
        auto* o = w().createObject("point");
        o->transform().setPosition(p);
        // The order of the path matters: the last point appended is where the ball must end.
        machine->pathTransform.push_back(o);
    }
    roll->setActive(true);
    frames(1);
    until(0.5);
    EXPECT_TRUE(near(ball->transform().position(), {3, 1, 20})) << "waits for the crowd";

    while (!machine->rolling() && w().time() < 2) walk(1.0 / 60);
    // The walk above gives up at 2 s of world time, so a trigger that never fires ends the test
    // here and not in an endless loop.
    ASSERT_TRUE(machine->rolling());
    // Taken on the step that first sees the ball rolling; the 0.05 s on either side of 3 s below
    // absorbs that lag.
    const double t0 = w().time();
    walk(1.0); // the second member crosses the trigger too: one roll only
    until(t0 + 2.95);
    EXPECT_TRUE(ball->activeSelf());
    // If the second member had restarted the roll, the ball would still be active now.
    until(t0 + 3.05);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_TRUE(near(ball->transform().position(), points[2], 1e-2f));
}

// Each button sets off its own machine, and only on a crowd member.
TEST_F(Machines, EveryButtonSetsOffItsMachine) {
    // A stand-alone controller in which each trigger leads from any state to a state of its own.
    // The poses are all at rest, so the state's name is the only sign of which trigger arrived.
    // Sharing it among all three animators is fine, because a wrong trigger would show as the
    // wrong state.
    auto controller = engine::AnimatorController::fromText(
        R"({"parameters": [{"name": "flap", "type": "trigger"}, {"name": "closeMobileDoor", "type": "trigger"}],
            "states": [{"name": "Rest", "pose": "rest"}, {"name": "Flap", "pose": "rest"}, {"name": "Closed", "pose": "rest"}],
            "transitions": [{"from": "any", "to": "Flap", "when": [{"param": "flap"}]},
                            {"from": "any", "to": "Closed", "when": [{"param": "closeMobileDoor"}]}]})",
        "test");
    ASSERT_TRUE(controller);
    auto animator = [&](const char* name) {
        auto* a = w().createObject(name)->addComponent<engine::Animator>();
        a->setController(controller);
        return a;
    };
    auto* swatterObject = inactive("swatter");
    auto* swatter = swatterObject->addComponent<obsDualSwatter>();
    swatter->ani = animator("swatterArms");
    swatterObject->setActive(true);
    auto* slidingObject = inactive("sliding");
    auto* sliding = slidingObject->addComponent<obsMobileDoor>();
    sliding->aniDoorLeft = animator("slideL");
    sliding->aniDoorRight = animator("slideR");
    slidingObject->setActive(true);
    auto* doorsObject = inactive("doors");
    auto* doors = doorsObject->addComponent<obsSpikesDoor>();
    doors->doorLeft = w().createObject("doorL");
    doors->doorRight = w().createObject("doorR");
    // The turn of the left door; the right one is expected to mirror it, ending at +90 when the
    // left is at -90.
    doors->rotateDoor = {0, -90, 0};
    doorsObject->setActive(true);
    auto* couple = inactive("couple");
    couple->addComponent<obsSpikesCouple>();
    couple->setActive(true);
    auto* gun = inactive("gun");
    gun->addComponent<obsGunSpikes>();
    gun->setActive(true);
    int spikes = 0, gunShots = 0;
    // Plain listeners count the calls, so no wall or spike has to be built for these two buttons.
    obsSpikesCouple::instance->actionAniSpikes.add([&] { ++spikes; });
    obsGunSpikes::instance->actionObsGunSpikes.add([&] { ++gunShots; });
    frames(2);

    // One button kind and the test of its effect, asked twice: it must be false before the member
    // arrives and true after.
    struct Step {
        typeButtonObs type;
        std::function<bool()> fired;
    };
    // The counters are compared with 1, not with at least 1, so a button that raises its hub twice
    // fails in its own step.
    const std::vector<Step> steps = {
        {typeButtonObs::Flap, [&] { return swatter->ani->isInState("Flap"); }},
        {typeButtonObs::Spikes, [&] { return spikes == 1; }},
        {typeButtonObs::Door, [&] { return std::abs(yAngle(*doors->doorLeft) + 90) < 0.5f && std::abs(yAngle(*doors->doorRight) - 90) < 0.5f; }},
        {typeButtonObs::MobileDoor, [&] { return sliding->aniDoorLeft->isInState("Closed") && sliding->aniDoorRight->isInState("Closed"); }},
        {typeButtonObs::GunSpikes, [&] { return gunShots == 1; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(typeButtonObsName(s.type));
        auto* b = button(s.type);
        auto* stranger = w().createObject("stranger");
        // Same kinematic body and capsule as the member below, so the tag is the only difference
        // that can decide the outcome.
        stranger->setTag("allyPlayer");
        stranger->addComponent<engine::Rigidbody>()->isKinematic = true;
        capsule(*stranger);
        frames(3);
        EXPECT_FALSE(s.fired()) << "a waiting ally presses nothing";
        // Removed before the member appears, so whatever fires next is the member's doing.
        stranger->setActive(false);
        auto* member = w().createObject("member");
        member->setTag("Player");
        member->addComponent<engine::Rigidbody>()->isKinematic = true;
        capsule(*member);
        frames(3);
        until(w().time() + 1.1); // the doors take a second to open
        EXPECT_TRUE(s.fired());
        // Every button and member is created at the same spot; both are hidden so the next step
        // starts with it free.
        member->setActive(false);
        b->setActive(false);
    }
    // Checked again after all five buttons, so a later button that raised another machine's hub
    // would show.
    EXPECT_EQ(spikes, 1);
    EXPECT_EQ(gunShots, 1);
}

TEST_F(Machines, TwoMembersOnOneButtonFireItOnce) {
    auto* couple = inactive("couple");
    couple->addComponent<obsSpikesCouple>();
    couple->setActive(true);
    int raised = 0;
    obsSpikesCouple::instance->actionAniSpikes.add([&] { ++raised; });
    auto* b = button(typeButtonObs::Spikes);
    buildCrowd(2);
    // Both members step on it in the same physics step.
    members[1]->transform().setLocalPosition({0.3f, 0, -3});
    walk(0.5);
    EXPECT_EQ(raised, 1);
    // The press switches the collider off, and the further half second of walking must therefore
    // add nothing.
    EXPECT_FALSE(b->getComponent<engine::BoxCollider>()->enabled());
    walk(0.5);
    EXPECT_EQ(raised, 1);
}

// Each swing takes 1 s out and 1 s back. The first is at -50 at 1 s and home at 2 s; only then
// does the second leave, so at 2.5 s it must be strictly between 5 and 50, and at about 3 s it
// reaches 50.
TEST_F(Machines, PendulumsTakeTurns) {
    auto* o = inactive("pendulums");
    auto* m = o->addComponent<obsDualRotatingPendulums>();
    auto* p1 = w().createObject("p1", &o->transform());
    auto* p2 = w().createObject("p2", &o->transform());
    m->pendulums1 = p1;
    m->pendulums2 = p2;
    o->setActive(true);
    frames(1);
    until(1.0);
    EXPECT_NEAR(zAngle(*p1), -50, 0.5f) << "the first swings out over 1 s";
    EXPECT_NEAR(zAngle(*p2), 0, 0.01f);
    until(2.5);
    EXPECT_NEAR(zAngle(*p1), 0, 0.5f) << "and back over the next";
    EXPECT_LT(zAngle(*p2), -0.0f + 50.0f);
    EXPECT_GT(zAngle(*p2), 5.0f) << "then the second swings";
    until(3.05);
    EXPECT_NEAR(zAngle(*p2), 50, 1.0f);
}

// Down and up take 2 s each, so the pivot is at 80, 5 and 80 degrees at 2, 4 and 6 s. It starts
// from 0 but lifts only to 5, so later slams begin at vectorRotateUp and not at the start pose.
TEST_F(Machines, HammerSlamsDownThenLifts) {
    auto* o = inactive("hammer");
    auto* h = o->addComponent<obsHammer>();
    auto* pivot = w().createObject("pivot", &o->transform());
    h->pivotHammer = pivot;
    h->vectorRotateDown = {0, 0, 80};
    h->vectorRotateUp = {0, 0, 5};
    o->setActive(true);
    frames(1);
    until(1.0);
    EXPECT_GT(zAngle(*pivot), 40) << "down with a bounce: most of the way in the first second";
    until(2.0);
    EXPECT_NEAR(zAngle(*pivot), 80, 0.5f);
    until(4.0);
    EXPECT_NEAR(zAngle(*pivot), 5, 0.5f);
    until(6.0);
    EXPECT_NEAR(zAngle(*pivot), 80, 0.5f);
}

// Hidden mid-move (a boost smashed it), a machine rests in its start pose.
struct RewindCase {
    const char* name;
    // World time inside a move. For SpikeWall 2.1 is halfway through the rise that runs from 2.0
    // to 2.2.
    double hideAt;
};

class Rewind : public Machines, public ::testing::WithParamInterface<RewindCase> {};

TEST_P(Rewind, DeactivatedMachinesRestInTheirStartPose) {
    const std::string which = GetParam().name;
    auto* root = inactive("machine");
    // The object whose pose is compared: the machine's root, except for the hammer, which turns
    // its pivot.
    engine::GameObject* moved = root;
    if (which == "BallScale") {
        root->addComponent<obsBallScale>();
    } else if (which == "Hammer") {
        auto* h = root->addComponent<obsHammer>();
        moved = w().createObject("pivot", &root->transform());
        h->pivotHammer = moved;
        h->vectorRotateDown = {0, 0, 80};
        h->vectorRotateUp = {0, 0, 5};
    } else if (which == "SpikeSpin") {
        root->addComponent<obsSpikeSpin>()->rotateDoor = {0, 90, 0};
    } else if (which == "SpikeWall") {
        auto* wall = root->addComponent<obsSpikeWall>();
        wall->isAuto = true;
        wall->vectorUp = {0, 1, 0};
        wall->vectorDown = {0, 0, 0};
    } else if (which == "GunSpike") {
        auto* hub = inactive("gun");
        hub->addComponent<obsGunSpikes>();
        hub->setActive(true);
        root->addComponent<bulletGunSpikes>()->vectorMove = {-3, 0, 0};
    }
    // The start pose is read before activation, ahead of anything the machine does.
    const Vec3 pos = moved->transform().localPosition();
    const Vec3 scale = moved->transform().localScale();
    const engine::Quat rot = moved->transform().localRotation();
    root->setActive(true);
    frames(1);
    // The gun spike moves only after its hub's action; the others start by themselves.
    if (which == "GunSpike") obsGunSpikes::instance->actionObsGunSpikes.invoke();
    until(GetParam().hideAt);
    // Rotation is compared by w, the cosine of half the turn: 1 when unturned, about 0.77 at 80
    // degrees.
    const bool movedAway = !near(moved->transform().localPosition(), pos) || !near(moved->transform().localScale(), scale) ||
                           std::abs(moved->transform().localRotation().w - rot.w) > 1e-3f;
    // Without this guard a machine that never moved would pass the checks below.
    ASSERT_TRUE(movedAway) << "the machine is mid-move when hidden";
    root->setActive(false);
    EXPECT_TRUE(near(moved->transform().localPosition(), pos));
    EXPECT_TRUE(near(moved->transform().localScale(), scale));
    EXPECT_NEAR(moved->transform().localRotation().w, rot.w, 1e-3f);
}

// The names also select the branch that builds the machine. A name without a branch gets no
// component, never moves and stops at the guard.
INSTANTIATE_TEST_SUITE_P(Table, Rewind,
                         ::testing::Values(RewindCase{"BallScale", 2.0}, RewindCase{"Hammer", 1.0},
                                           RewindCase{"SpikeSpin", 2.0}, RewindCase{"SpikeWall", 2.1},
                                           RewindCase{"GunSpike", 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
