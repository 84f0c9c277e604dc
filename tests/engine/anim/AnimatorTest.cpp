/*
 * Drives animators through small controllers written as JSON and checks the state they reach, the
 * events they fire and the angles they leave on the parts of a model. A test sets parameters, lets
 * the world run and only then looks, because a transition is taken while the world steps and not
 * by the call that sets its parameter. The fixture supplies the world, and objects made earlier in
 * a test go on running in it beside the later ones.
 */
#include "AnimFixture.h"

#include "engine/anim/PoseLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/view/MeshRenderer.h"

using engine::AnimParam;
using engine::Animator;
using engine::AnimatorController;
using engine::Vec3;

namespace {

// With no defaultState the first state listed, Idle, is where it starts. An event's time is a
// fraction of the state and not seconds: 0.5 of a 0.5 s state fires at 0.25 s. Shoot does not turn
// its loop off, so it fires again on each round until resetState leads out.
const char* kShooter = R"({
  "parameters": [{"name": "shoot", "type": "trigger"}, {"name": "resetState", "type": "trigger"}],
  "states": [
    {"name": "Idle", "pose": "idle"},
    {"name": "Shoot", "pose": "shoot", "duration": 0.5, "events": [{"time": 0.5, "op": "shooting"}]}
  ],
  "transitions": [
    {"from": "any", "to": "Shoot", "when": [{"param": "shoot"}], "blend": 0},
    {"from": "Shoot", "to": "Idle", "when": [{"param": "resetState"}], "blend": 0}
  ]
})";

TEST_F(AnimTest, ShootingStateFiresItsEventOncePerLoopUntilATriggerLeavesIt) {
    auto* o = world.createObject("soldier");
    auto* gun = o->addComponent<ShotCounter>();
    Animator* a = animated(o, kShooter);
    run(0.25);
    EXPECT_EQ(gun->shots, 0);

    a->setTrigger("shoot");
    run(0.125);
    EXPECT_TRUE(a->isInState("Shoot"));
    EXPECT_FALSE(a->getTrigger("shoot")); // spent by the transition
    run(1.25); // 1.375 s in the state: the shots at 0.25, 0.75 and 1.25 s
    EXPECT_EQ(gun->shots, 3);

    // Comes 1.375 s into the state, before the shot due at 1.75 s, so the count must stay at three
    // through the two seconds that follow.
    a->setTrigger("resetState");
    run(2.0);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_EQ(gun->shots, 3);
    ASSERT_EQ(gun->times.size(), 3u);
    // Events fire within a frame, so the gap between two shots may be off by one step; the tiny
    // extra is for rounding.
    EXPECT_NEAR(gun->times[1] - gun->times[0], 0.5, kStep + 1e-9);
    EXPECT_NEAR(gun->times[2] - gun->times[1], 0.5, kStep + 1e-9);
}

TEST_F(AnimTest, EventPassesItsArgumentAndReachesAReceiverInAChild) {
    auto* boss = world.createObject("boss");
    auto* hand = world.createObject("hand", &boss->transform());
    auto* launcher = hand->addComponent<ShotCounter>();
    // The animator sits on the parent and the receiver on its child. The state lasts 1 s, so the
    // fractions 0.25 and 0.75 are also seconds, and each half of the run below crosses just one of
    // them.
    Animator* a = animated(boss, R"({
      "states": [{"name": "Throw", "pose": "shoot", "duration": 1.0,
                  "events": [{"time": 0.25, "op": "shootingHand", "arg": 2},
                             {"time": 0.75, "op": "shootingHand", "arg": 1}]}]
    })");
    run(0.5);
    EXPECT_EQ(launcher->shots, 1);
    EXPECT_EQ(launcher->lastHand, 2);
    run(0.5);
    EXPECT_EQ(launcher->shots, 2);
    EXPECT_EQ(launcher->lastHand, 1);
    // A state played right to its end reads 1 and has not wrapped to 0, though nothing turns its
    // loop off.
    EXPECT_NEAR(a->normalizedTime(), 1.0f, 1e-4f);
}

TEST_F(AnimTest, ALongStalledFrameFiresAFewShotsNotAVolley) {
    auto* o = world.createObject("soldier");
    auto* gun = o->addComponent<ShotCounter>();
    Animator* a = animated(o, kShooter);
    a->play("Shoot");
    // Played out in full, twenty loops would mean twenty shots. The checks ask for at least one
    // and at most four and leave the exact number open.
    world.step(10.0); // twenty loops in one frame
    EXPECT_GE(gun->shots, 1);
    EXPECT_LE(gun->shots, 4);
}

// The order of the transitions counts: the way to Dead from any state stands first, and A lists
// its way to B before the one to C. B has no transition on t, and C leaves by time alone, without
// a condition. No state gives a duration, and the tests below rely on the default of one second.
const char* kMachine = R"({
  "parameters": [
    {"name": "f", "type": "float"}, {"name": "b", "type": "bool"},
    {"name": "t", "type": "trigger"}, {"name": "dead", "type": "bool"}
  ],
  "defaultState": "A",
  "states": [
    {"name": "A", "pose": "idle"}, {"name": "B", "pose": "run"},
    {"name": "C", "pose": "jump", "loop": false}, {"name": "D", "pose": "dance"},
    {"name": "Dead", "pose": "die", "loop": false}
  ],
  "transitions": [
    {"from": "any", "to": "Dead", "when": [{"param": "dead"}]},
    {"from": "A", "to": "B", "when": [{"param": "b"}]},
    {"from": "A", "to": "C", "when": [{"param": "f", "greater": 0.5}]},
    {"from": "A", "to": "D", "when": [{"param": "t"}]},
    {"from": "B", "to": "A", "when": [{"param": "b", "is": false}]},
    {"from": "B", "to": "D", "when": [{"param": "f", "less": -1}]},
    {"from": "C", "to": "A", "exitTime": 1.0}
  ]
})";

// What to set on a fresh animator, and the state it must be in one frame later.
struct TransitionRow {
    const char* name;
    std::function<void(Animator&)> set;
    const char* state; // after one frame
};

TEST_F(AnimTest, TransitionsFollowTheirConditions) {
    // Rows that set two things test the order. With b true and f at 1 both ways out of A are open
    // and the one listed first, to B, is taken; with b and dead both true the transition from any
    // state wins. A "greater" bound is strict, so 0.5 against 0.5 stays in A.
    const TransitionRow rows[] = {
        {"nothing set stays", [](Animator&) {}, "A"},
        {"bool true", [](Animator& a) { a.setBool("b", true); }, "B"},
        {"float above", [](Animator& a) { a.setFloat("f", 0.75f); }, "C"},
        {"float at the bound is not above", [](Animator& a) { a.setFloat("f", 0.5f); }, "A"},
        {"trigger", [](Animator& a) { a.setTrigger("t"); }, "D"},
        {"reset trigger does nothing", [](Animator& a) { a.setTrigger("t"), a.resetTrigger("t"); }, "A"},
        {"any state goes first", [](Animator& a) { a.setBool("b", true), a.setBool("dead", true); }, "Dead"},
        {"first listed of the state wins", [](Animator& a) { a.setBool("b", true), a.setFloat("f", 1); }, "B"},
        {"unknown names are ignored", [](Animator& a) { a.setBool("nope", true); }, "A"},
        // The same by parameter key, as hot paths set them.
        {"bool true by key", [](Animator& a) { a.setBool(AnimParam("b"), true); }, "B"},
        {"float above by key", [](Animator& a) { a.setFloat(AnimParam("f"), 0.75f); }, "C"},
        {"trigger by key", [](Animator& a) { a.setTrigger(AnimParam("t")); }, "D"},
        {"unknown keys are ignored", [](Animator& a) { a.setBool(AnimParam("nope"), true); }, "A"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new object for each row, so that no parameter or state carries over from the row
        // before.
        auto* o = world.createObject("o");
        Animator* a = animated(o, kMachine);
        row.set(*a);
        world.step(kStep);
        EXPECT_EQ(a->currentStateName(), row.state);
        world.destroy(o);
    }
}

// A key names the parameter in every controller, wherever each lists it.
TEST_F(AnimTest, AParameterKeyFindsItsParameterInEachController) {
    // The shared parameters stand at other places than in kMachine: b is second there and third
    // here, dead is last there and first here. A position remembered from the first controller
    // would hit x in this one.
    const char* reordered = R"({
  "parameters": [{"name": "dead", "type": "bool"}, {"name": "x", "type": "float"}, {"name": "b", "type": "bool"}],
  "defaultState": "A",
  "states": [{"name": "A", "pose": "idle"}, {"name": "B", "pose": "run"}],
  "transitions": [{"from": "A", "to": "B", "when": [{"param": "b"}]}]
})";
    // Made before either animator, so a key does not depend on a controller being there first.
    const AnimParam b("b"), dead("dead");
    Animator* first = animated(world.createObject("first"), kMachine);
    Animator* second = animated(world.createObject("second"), reordered);
    first->setBool(b, true);
    second->setBool(b, true);
    world.step(kStep);
    EXPECT_EQ(first->currentStateName(), "B");
    EXPECT_EQ(second->currentStateName(), "B");
    // Setting b must not have landed on another parameter.
    EXPECT_FALSE(second->getBool("dead"));
    second->setBool(dead, true);
    // No step in between: a value that was set can be read back at once.
    EXPECT_TRUE(second->getBool("dead"));
    EXPECT_FALSE(second->getBool("b") && second->getBool("x"));
    EXPECT_EQ(AnimParam("b").key, b.key) << "one key per name";
    // The key leads back to the name without asking for a particular controller.
    EXPECT_EQ(AnimatorController::parameterName(dead.key), "dead");
}

TEST_F(AnimTest, FloatLessAndBoolFalseLeadOnward) {
    auto* o = world.createObject("o");
    Animator* a = animated(o, kMachine);
    a->setBool("b", true);
    run(0.25);
    ASSERT_TRUE(a->isInState("B"));
    a->setBool("b", false);
    run(0.25);
    EXPECT_TRUE(a->isInState("A"));
    // Into B a second time, to try its other way out.
    a->setBool("b", true);
    run(0.25);
    // b is still true, which keeps the way back to A shut. -2 is below the bound of -1, so the way
    // to D is the one that opens.
    a->setFloat("f", -2);
    run(0.25);
    EXPECT_TRUE(a->isInState("D"));
}

TEST_F(AnimTest, ExitTimeWaitsForTheEndOfTheState) {
    auto* o = world.createObject("o");
    Animator* a = animated(o, kMachine);
    a->setFloat("f", 1);
    world.step(kStep);
    ASSERT_TRUE(a->isInState("C"));
    // Put back so that A does not lead straight to C again: with f left at 1 the last check would
    // find another jump under way.
    a->setFloat("f", 0);
    run(0.75);
    EXPECT_TRUE(a->isInState("C"));
    // 0.75 + 0.375 = 1.125 s, just past the end of the one-second state.
    run(0.375);
    EXPECT_TRUE(a->isInState("A"));
}

TEST_F(AnimTest, TriggerWaitsUntilAStateUsesIt) {
    auto* o = world.createObject("o");
    Animator* a = animated(o, kMachine);
    a->setBool("b", true);
    world.step(kStep);
    ASSERT_TRUE(a->isInState("B"));
    a->setTrigger("t"); // B has no use for it
    // Half a second of frames does not use the trigger up; it stays set until a transition takes
    // it.
    run(0.5);
    EXPECT_TRUE(a->getTrigger("t"));
    // Two transitions follow from this one change: B goes back to A because b is false, then A
    // goes on to D because the trigger is still waiting.
    a->setBool("b", false);
    run(0.125); // back in A, which takes it at once
    EXPECT_TRUE(a->isInState("D"));
    EXPECT_FALSE(a->getTrigger("t"));
}

TEST_F(AnimTest, AnyStateDoesNotRestartItsOwnStateUnlessAsked) {
    auto* o = world.createObject("o");
    Animator* a = animated(o, kMachine);
    // A bool is not spent like a trigger, so the condition for Dead holds in every one of the
    // frames that follow.
    a->setBool("dead", true);
    run(0.5);
    EXPECT_TRUE(a->isInState("Dead"));
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4f); // kept running, not re-entered every frame

    // toSelf lets the transition from any state enter the state it is already in. The bool stays
    // true, so S begins again in each frame and gets no further than one step, where the animator
    // above reached 0.5.
    auto* p = world.createObject("p");
    Animator* again = animated(p, R"({
      "parameters": [{"name": "go", "type": "bool"}],
      "states": [{"name": "S", "pose": "idle"}],
      "transitions": [{"from": "any", "to": "S", "when": [{"param": "go"}], "toSelf": true}]
    })");
    again->setBool("go", true);
    run(0.5);
    EXPECT_NEAR(again->normalizedTime(), kStep, 1e-4f); // re-entered every frame
}

TEST_F(AnimTest, PlayJumpsToAStateAndDeactivationStartsOver) {
    auto* o = world.createObject("o");
    Animator* a = animated(o, kMachine);
    // Below the 0.5 that leads to C, so it moves nothing: it is there as a value that must be gone
    // after the restart.
    a->setFloat("f", 0.25f);
    a->play("D");
    run(0.25);
    EXPECT_TRUE(a->isInState("D"));
    o->setActive(false);
    // The start over is part of switching off and on: state and parameters are checked with no
    // step in between.
    o->setActive(true);
    EXPECT_TRUE(a->isInState("A"));
    EXPECT_FLOAT_EQ(a->getFloat("f"), 0.0f);

    // With this set, the same switching off and on keeps the state.
    a->keepStateOnDisable = true;
    a->play("D");
    o->setActive(false);
    o->setActive(true);
    EXPECT_TRUE(a->isInState("D"));
}

TEST_F(AnimTest, DisabledAnimatorDoesNotRun) {
    auto* o = world.createObject("o");
    auto* gun = o->addComponent<ShotCounter>();
    Animator* a = animated(o, kShooter);
    // Needed so that the animator is still in Shoot when it is enabled again; the last lines of
    // the test show it going to Idle without.
    a->keepStateOnDisable = true;
    a->play("Shoot");
    a->setEnabled(false);
    run(2.0);
    EXPECT_EQ(gun->shots, 0);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
    a->setEnabled(true);
    // The state goes on from time 0, so half a second crosses the shot at 0.25 s and not the next
    // one at 0.75 s.
    run(0.5);
    EXPECT_EQ(gun->shots, 1);

    a->keepStateOnDisable = false; // the usual: off and on again starts over
    a->setEnabled(false);
    a->setEnabled(true);
    EXPECT_TRUE(a->isInState("Idle"));
}

// A model with only some of the named parts: the pose moves those, skips the
// rest, and leaves children that no pose names alone.
TEST_F(AnimTest, PoseMovesThePartsThatExistAndSkipsMissingOnes) {
    auto* o = world.createObject("runner");
    auto* body = world.createObject("Body", &o->transform());
    auto* legL = world.createObject("LegL", &body->transform()); // nested parts are found too
    auto* cape = world.createObject("Cape", &o->transform());
    // A turn of its own, so that a pose that wrote to this part would show.
    cape->transform().setLocalEulerAngles(Vec3(0, 30, 0));
    // The duration is given so that 0.25 s is exactly a quarter of the cycle.
    Animator* a = animated(o, R"({"states": [{"name": "Run", "pose": "run", "duration": 1.0}]})");
    run(0.25); // a quarter cycle: the legs at full swing
    EXPECT_TRUE(a->hasPart(engine::PartSlot::Body));
    EXPECT_TRUE(a->hasPart(engine::PartSlot::LegL));
    EXPECT_FALSE(a->hasPart(engine::PartSlot::ArmL));
    EXPECT_NEAR(legL->transform().localEulerAngles().x, 35.0f, 0.5f);
    EXPECT_GT(body->transform().localPosition().y, 0.05f);
    EXPECT_NEAR(cape->transform().localEulerAngles().y, 30.0f, 1e-3f);
    expectNoMove(o);
}

TEST_F(AnimTest, PoseRestsOnThePartsOwnPose) {
    auto* o = world.createObject("runner");
    auto* arm = world.createObject("ArmR", &o->transform());
    // An offset like the one a model gives its arm. The pose is laid over it; a pose that wrote
    // its own position would pull the arm to the origin.
    arm->transform().setLocalPosition(Vec3(0.4f, 1.2f, 0));
    Animator* a = animated(o, R"({"states": [{"name": "Run", "pose": "run", "duration": 1.0}]})");
    run(0.5); // half a cycle: the swing is back through zero
    // A swing is quickest as it passes zero, so a small difference in time already shows: 1.5
    // degrees are allowed here against 0.5 at full swing.
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 0.0f, 1.5f);
    expectVec3(arm->transform().localPosition(), Vec3(0.4f, 1.2f, 0));
    o->setActive(false); // back to rest when hidden
    // w is the cosine of half the angle, so 1 means no rotation at all.
    EXPECT_NEAR(arm->transform().localRotation().w, 1.0f, 1e-6f);
    (void)a;
}

// The run holds the head at one angle: it is not written again while it
// stands there (its pose stamp stays), but a part that someone else turned
// is put back on the next frame, with exactly the rotation it had.
TEST_F(AnimTest, AHeldPartIsLeftAloneUntilSomethingElseMovesIt) {
    auto* o = world.createObject("runner");
    auto* head = world.createObject("Head", &o->transform());
    auto* leg = world.createObject("LegL", &o->transform());
    animated(o, R"({"states": [{"name": "Run", "pose": "run", "duration": 1.0}]})");
    run(0.1);
    const engine::Quat held = head->transform().localRotation();
    // The stamps tell whether a part was written, which the rotation alone cannot: writing the
    // same angle again would look the same.
    const uint64_t stamp = head->transform().poseStamp();
    const uint64_t legStamp = leg->transform().poseStamp();
    run(0.1);
    EXPECT_EQ(head->transform().poseStamp(), stamp) << "an unchanged part keeps its stamp";
    EXPECT_NE(leg->transform().poseStamp(), legStamp) << "a swinging part is posed every frame";
    // The second turn is to zero, which is the part's rest. It shows that a part standing at rest
    // is put back too, and not taken for one that needs nothing.
    for (const Vec3 turn : {Vec3(0, 40, 0), Vec3(0, 0, 0)}) {
        head->transform().setLocalEulerAngles(turn);
        run(kStep);
        const engine::Quat q = head->transform().localRotation();
        // Compared exactly and without a tolerance, because the very same rotation has to return.
        EXPECT_TRUE(q.w == held.w && q.x == held.x && q.y == held.y && q.z == held.z)
            << "turned to " << turn.y << ": " << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
    // The position is watched as well as the rotation: the head was made at the origin and goes
    // back there.
    head->transform().setLocalPosition(Vec3(0, 3, 0));
    run(kStep);
    expectVec3(head->transform().localPosition(), Vec3(0));
}

// With no one drawing, parts that carry only meshes stay where they are;
// a part with anything else at or below it (the gun that shoots from its
// muzzle) and the parts above that are posed as ever. Drawn again, every
// part is posed on the next frame.
TEST_F(AnimTest, UndrawnPosesSkipPartsThatOnlyCarryMeshes) {
    auto* o = world.createObject("runner");
    auto* body = world.createObject("Body", &o->transform());
    auto* leg = world.createObject("LegL", &body->transform());
    auto* arm = world.createObject("ArmR", &body->transform());
    auto* gun = world.createObject("Gun", &arm->transform());
    // All four carry a mesh and only the gun gets something more, so what sets the arm apart from
    // the leg is what hangs below it.
    for (auto* part : {body, leg, arm, gun}) part->addComponent<engine::MeshRenderer>();
    gun->addComponent<ShotCounter>();
    animated(o, R"({"states": [{"name": "Run", "pose": "run", "duration": 1.0}]})");
    // Set before the first frame, so the leg has never been posed when it is checked.
    engine::AnimatorSystem::of(world).setPosesDrawn(false);
    run(0.25); // the legs and arms at full swing
    EXPECT_NEAR(leg->transform().localRotation().w, 1.0f, 1e-6f) << "a leg of meshes only stays at rest";
    EXPECT_NEAR(arm->transform().localEulerAngles().x, 30.0f, 0.5f) << "the gun's arm swings";
    EXPECT_GT(body->transform().localPosition().y, 0.05f) << "the body above it bobs";
    engine::AnimatorSystem::of(world).setPosesDrawn(true);
    run(kStep);
    // One step is enough to bring the leg near its full swing of 35 degrees: the state's time ran
    // on while the leg was left out.
    EXPECT_GT(leg->transform().localEulerAngles().x, 30.0f);
}

TEST_F(AnimTest, BlendEasesFromTheOldPoseIntoTheNew) {
    auto* o = world.createObject("o");
    auto* leg = world.createObject("LegL", &o->transform());
    // The two lengths differ on purpose of the sums below: after 0.25 s the blend of 0.5 s is at
    // one half and the hop of 2 s at one eighth.
    Animator* a = animated(o, R"({
      "parameters": [{"name": "hop", "type": "trigger"}],
      "states": [{"name": "Stand", "pose": "rest"},
                 {"name": "Hop", "pose": "jump", "loop": false, "duration": 2}],
      "transitions": [{"from": "Stand", "to": "Hop", "when": [{"param": "hop"}], "blend": 0.5}]
    })");
    run(0.25);
    a->setTrigger("hop");
    run(0.25); // half the blend; the hop is an eighth through
    EXPECT_TRUE(a->isBlending());
    // The hop's angle at one eighth is -50 * sin(22.5 degrees), about -19.1. The old pose is rest,
    // with angle 0, so half of the blend leaves about -9.6.
    const float hop = -50.0f * std::sin(engine::kPi * 0.125f);
    const engine::Quat halfWay = engine::PoseLibrary::eulerToQuat(Vec3(0.5f * hop, 0, 0));
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared: 1 means equal.
    EXPECT_NEAR(std::fabs(glm::dot(leg->transform().localRotation(), halfWay)), 1.0f, 1e-5f);
    run(0.5);
    EXPECT_FALSE(a->isBlending());
    // 0.75 s of 2 s is 0.375, which gives about -46.2 degrees. The blend is over, so nothing of
    // the old pose is mixed in.
    const float full = -50.0f * std::sin(engine::kPi * 0.375f);
    const engine::Quat pure = engine::PoseLibrary::eulerToQuat(Vec3(full, 0, 0));
    EXPECT_NEAR(std::fabs(glm::dot(leg->transform().localRotation(), pure)), 1.0f, 1e-5f);
}

TEST_F(AnimTest, OneShotPropTakesItsSwingFromTheAnimatorAndMirrorsPairs) {
    auto* trap = world.createObject("trap");
    auto* jawL = world.createObject("PartL", &trap->transform());
    auto* jawR = world.createObject("PartR", &trap->transform());
    auto* a = trap->addComponent<Animator>();
    // The controller only says when to swing; how far, and about which axis, comes from this field
    // of the animator.
    a->oneShotRotate = Vec3(0, 0, 60);
    // Read straight from its file, so no content root is needed here.
    a->setController(engine::AnimatorController::fromFile(std::string(BR_CONTENT_DIR) + "/anim/OneShot.json"));
    run(0.25);
    EXPECT_NEAR(jawL->transform().localRotation().w, 1.0f, 1e-6f); // at rest until set off
    a->setTrigger("flap");
    run(0.25 + kStep); // half of the 0.5 s snap: fully shut
    EXPECT_NEAR(jawL->transform().localEulerAngles().z, 60.0f, 1.0f);
    // 300 degrees is -60 in a range of 0 to 360: the right jaw turns as far as the left one, the
    // other way.
    EXPECT_NEAR(jawR->transform().localEulerAngles().z, 300.0f, 1.0f);
    run(1.0); // opened again and back at rest, ready for the next
    EXPECT_TRUE(a->isInState("Rest"));
    EXPECT_NEAR(jawL->transform().localRotation().w, 1.0f, 1e-5f);
}

TEST_F(AnimTest, ClosedFormEulerMatchesTheEngineRotation) {
    // Each axis alone, then all three mixed, with angles past 90 and 180 degrees, where a wrong
    // order of axes or a wrong sign would show.
    const Vec3 angles[] = {{0, 0, 0}, {35, 0, 0}, {0, -80, 0}, {0, 0, 140}, {12, 47, -33}, {-170, 95, 260}};
    for (const Vec3& d : angles) {
        const engine::Quat a = engine::PoseLibrary::eulerToQuat(d);
        const engine::Quat b = engine::quatFromEuler(d);
        // The two ways may give opposite signs for the same rotation, so only the size of the dot
        // product counts.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << d.x << " " << d.y << " " << d.z;
    }
}

TEST_F(AnimTest, NamedControllerLoadsFromTheContentFolder) {
    // Set before the animator is given a name, which is then looked up below this folder.
    engine::AnimatorSystem::of(world).setContentRoot(BR_CONTENT_DIR);
    auto* o = world.createObject("o");
    auto* a = o->addComponent<Animator>();
    a->controller.name = "Character";
    // Comes before any step, yet the value has to count: the one step below must already find the
    // animator in Run.
    a->setFloat("Speed", 1);
    world.step(kStep);
    EXPECT_TRUE(a->isInState("Run"));
}

TEST_F(AnimTest, MissingControllerIsReportedOnceAndTheAnimatorStaysStill) {
    // Drops what was logged before, so that only this test's lines are counted.
    engine::Log::clear();
    engine::AnimatorSystem::of(world).setContentRoot(BR_CONTENT_DIR);
    // Three animators ask for the same missing controller, and the report has to come once for the
    // name, not once for each of them. Setting a trigger without a controller does nothing, and
    // the state's name is empty.
    for (int i = 0; i < 3; ++i) {
        auto* o = world.createObject("o");
        auto* a = o->addComponent<Animator>();
        a->controller.name = "NoSuchController";
        a->setTrigger("shoot");
        EXPECT_EQ(a->currentStateName(), "");
    }
    // The frames must not bring further reports either.
    run(0.25);
    int reports = 0;
    for (auto& line : engine::Log::lines())
        if (line.find("NoSuchController") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

} // namespace
