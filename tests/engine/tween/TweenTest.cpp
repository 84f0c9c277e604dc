/*
 * Runs single tweens in a small world and compares poses, active flags and callback counts with
 * values worked out by hand. A test creates an object, starts a tween on it, steps the world and
 * reads the object back, so the run() calls add up to the tween's age. Handles are kept where a
 * test asks about or steers one tween; elsewhere the tween runs on without one, and some tests
 * reach it through its target. The last tests cover handles that outlive their tween or world, and
 * two worlds alive at once.
 */
#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::Tween;
using engine::Vec3;

namespace {

TEST_F(TweenTest, LocalMoveFollowsItsEaseAndEndsExactlyOnTime) {
    auto* o = make("box");
    int done = 0;
    Tween t = Tween::localMove(o->transform(), Vec3(8, 0, 0), 1.0f).onComplete([&] { ++done; });
    run(0.5);
    EXPECT_NEAR(o->transform().localPosition().x, 8 * 0.75f, 1e-4f); // OutQuad by default
    EXPECT_TRUE(t.isActive());
    run(0.5);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 8.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isActive());
    // A further second past the end shows that the callback does not fire again.
    run(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TenStepsOfATenthEndAOneSecondTween) {
    auto* o = make("box");
    bool done = false;
    Tween::localMove(o->transform(), Vec3(1, 0, 0), 1.0f).onComplete([&] { done = true; });
    // 0.1 has no exact binary form: ten of them added in double give 0.9999999999999999. A bare
    // comparison of that sum with 1 would leave the tween unfinished after the tenth step.
    run(1.0, 0.1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1.0f);
}

// Position of a linear tween from 0 to 10 over 1 s, by loop type and count.
struct LoopRow {
    const char* name;
    // Number of one-second passes; -1 runs without end.
    int loops;
    LoopType type;
    // Seconds stepped before x and active are checked.
    double at;
    float x;
    bool active;
};
// At 40.75 s forty restarts are over and the next pass is at 0.75, so x = 7.5. At 41.25 s a yoyo
// is in its pass with index 41, which is odd and runs back: 10 * (1 - 0.25) = 7.5. A finished
// tween keeps its last pose: 10 after an odd number of yoyo passes, 0 after an even one.
const LoopRow kLoopRows[] = {
    {"yoyo 2: half way out", 2, LoopType::Yoyo, 0.5, 5, true},
    {"yoyo 2: at the far end", 2, LoopType::Yoyo, 1.0, 10, true},
    {"yoyo 2: half way back", 2, LoopType::Yoyo, 1.5, 5, true},
    {"yoyo 2: back home and done", 2, LoopType::Yoyo, 2.0, 0, false},
    {"yoyo 2: stays home", 2, LoopType::Yoyo, 3.0, 0, false},
    {"yoyo 3: ends out", 3, LoopType::Yoyo, 3.0, 10, false},
    {"restart 3: second loop from the start", 3, LoopType::Restart, 1.25, 2.5, true},
    {"restart 3: ends at the end", 3, LoopType::Restart, 3.0, 10, false},
    {"endless restart, loop 41", -1, LoopType::Restart, 40.75, 7.5, true},
    {"endless yoyo, odd loop goes back", -1, LoopType::Yoyo, 41.25, 7.5, true},
};

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    for (const auto& row : kLoopRows) {
        SCOPED_TRACE(row.name);
        // A new object at the origin for each row, since all rows share one world and its clock
        // runs on.
        auto* o = make("box");
        Tween t = Tween::localMove(o->transform(), Vec3(10, 0, 0), 1.0f)
                      .setEase(Ease::Linear)
                      .setLoops(row.loops, row.type);
        run(row.at);
        EXPECT_NEAR(o->transform().localPosition().x, row.x, 1e-3f);
        EXPECT_EQ(t.isActive(), row.active);
        // The endless rows would otherwise stay active in the shared world while later rows step
        // it.
        t.kill();
    }
}

TEST_F(TweenTest, YoyoCompletionRunsOnceWhenBackHome) {
    auto* o = make("pendulum");
    std::vector<double> doneAt;
    Tween::localRotate(o->transform(), Vec3(0, 0, -50), 1.0f)
        .setLoops(2, LoopType::Yoyo)
        .onComplete([&] { doneAt.push_back(world.time()); });
    // Twice the tween's whole length of 2 s. The single entry at 2.0 shows that the turn at 1 s
    // does not count as completion and that nothing fires after the end.
    run(4.0);
    ASSERT_EQ(doneAt.size(), 1u);
    EXPECT_NEAR(doneAt[0], 2.0, 1e-9);
    expectVec(o->transform().localEulerAngles(), Vec3(0, 0, 0), 1e-3f);
}

TEST_F(TweenTest, EndPointsAreTakenWhenTheDelayEnds) {
    auto* o = make("wall");
    // The move occupies 1 to 2 s. Its start is read at 1 s, so whatever moves the object before
    // then is respected.
    Tween::localMove(o->transform(), Vec3(0, 4, 0), 1.0f).setDelay(1.0f).setEase(Ease::Linear);
    run(0.5);
    o->transform().setLocalPosition(Vec3(0, 2, 0)); // moved while the tween waits
    run(0.5);
    expectVec(o->transform().localPosition(), Vec3(0, 2, 0)); // untouched during the delay
    run(0.5);
    expectVec(o->transform().localPosition(), Vec3(0, 3, 0)); // half way from 2, not from 0
    run(0.5);
    expectVec(o->transform().localPosition(), Vec3(0, 4, 0));
}

TEST_F(TweenTest, RewindPutsTheStartPoseBackAndWaitsTheDelayAgain) {
    auto* o = make("ball");
    o->transform().setLocalScale(Vec3(1));
    // After a 1 s delay the scale grows by 0.5 over 2 s, so at 2 s it is 1 + 0.5 * 0.5 = 1.25.
    Tween::scaleTo(o->transform(), 1.5f, 2.0f).setDelay(1.0f).setEase(Ease::Linear);
    run(2.0); // delay done, half grown
    expectVec(o->transform().localScale(), Vec3(1.25f));

    EXPECT_EQ(Tween::rewindTweensOf(o->transform()), 1);
    expectVec(o->transform().localScale(), Vec3(1));
    run(3.0); // rewound tweens rest
    expectVec(o->transform().localScale(), Vec3(1));

    // Play resumes from the very beginning: 1 s of delay at scale 1, 1.25 after the next second
    // and 1.5 after the third.
    EXPECT_EQ(Tween::playTweensOf(o->transform()), 1);
    run(1.0); // the delay again
    expectVec(o->transform().localScale(), Vec3(1));
    run(1.0);
    expectVec(o->transform().localScale(), Vec3(1.25f));
    run(1.0);
    expectVec(o->transform().localScale(), Vec3(1.5f));
}

TEST_F(TweenTest, RewindBeforeTheStartKeepsThePoseAndRestartsTheDelay) {
    auto* o = make("spike", Vec3(0, -1, 0));
    Tween::localMove(o->transform(), Vec3(0, 1, 0), 0.5f).setDelay(2.0f);
    run(1.5);
    // The delay of 2 s is not over, so the tween has not yet taken a start pose. Restarting must
    // therefore leave the object where it stands and only set the clock back. From here the tween
    // needs 2 + 0.5 = 2.5 s, which the next two runs add up to.
    Tween::restartTweensOf(o->transform());
    run(1.5); // 3 s in all, but only 1.5 s since the restart
    expectVec(o->transform().localPosition(), Vec3(0, -1, 0));
    run(1.0);
    expectVec(o->transform().localPosition(), Vec3(0, 1, 0));
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    auto* a = make("a");
    auto* b = make("b");
    int doneA = 0, doneB = 0;
    Tween::localMove(a->transform(), Vec3(4, 0, 0), 1.0f).setEase(Ease::Linear).onComplete([&] { ++doneA; });
    Tween::scaleTo(a->transform(), 2.0f, 1.0f);
    Tween::localMove(b->transform(), Vec3(4, 0, 0), 1.0f).setEase(Ease::Linear).onComplete([&] { ++doneB; });
    run(0.5);
    EXPECT_TRUE(Tween::isTweening(a->transform()));
    // Counts both the move and the scale on a. Without the second argument the kill leaves the
    // object where it got to, x = 2, and skips the completion callback.
    EXPECT_EQ(Tween::killTweensOf(a->transform()), 2);
    EXPECT_FALSE(Tween::isTweening(a->transform()));
    run(1.0);
    EXPECT_NEAR(a->transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(doneA, 0);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 4.0f);
    EXPECT_EQ(doneB, 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    auto* a = make("a");
    int done = 0;
    Tween::localMove(a->transform(), Vec3(4, 0, 0), 1.0f).setDelay(5.0f).onComplete([&] { ++done; });
    run(0.25);
    // With completion requested, the tween goes straight to its end value and fires the callback,
    // although only 0.25 s of its 5 s delay have passed. The later run checks that the callback
    // does not come a second time.
    Tween::killTweensOf(a->transform(), true);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 4.0f);
    EXPECT_EQ(done, 1);
    run(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillingTheCoastEveryFrameWhileHeldIsHarmless) {
    // The steering drag: each held frame kills the carrier's coast.
    auto* carrier = make("carrier");
    Tween::moveZ(carrier->transform(), 1.5f, 0.7f);
    for (int i = 0; i < 10; ++i) {
        // The first kill comes before any step, so z never leaves 0. The other nine find no tween
        // and must do nothing.
        Tween::killTweensOf(carrier->transform());
        world.step(1.0 / 60);
    }
    EXPECT_FLOAT_EQ(carrier->transform().position().z, 0.0f);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, TweenOfADestroyedObjectEndsQuietly) {
    auto* o = make("coin");
    bool done = false;
    Tween t = Tween::moveTo(o->transform(), Vec3(0, 10, 0), 1.0f).onComplete([&] { done = true; });
    run(0.25);
    // The tween is a quarter of the way in. It must drop out without its callback, since it never
    // reached its end, and leave nothing in the system's active count.
    world.destroy(o);
    run(2.0);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(done);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

struct Gauge : engine::Component {
    float fillAmount = 0;
};

TEST_F(TweenTest, FloatTweenOfADestroyedTargetStopsWriting) {
    auto* o = make("bar");
    auto* g = o->addComponent<Gauge>();
    float written = -1;
    int writes = 0;
    float* out = &written;
    // The setter writes to locals and not to g, so it can count calls even after g is gone. Only
    // setTarget ties the tween to the component's lifetime.
    Tween::to(world, [] { return 0.0f; }, [out, &writes](float v) { *out = v, ++writes; }, 1.0f, 1.0f).setTarget(g);
    run(0.25);
    EXPECT_GT(writes, 0);
    world.destroy(g);
    world.step(kStep); // destruction lands at the end of this frame
    // The count is taken after the frame of the destruction, since a write within that frame is
    // still allowed. The tween had more than half its second left, so a tween that survived would
    // raise the count in the next run.
    const int before = writes;
    run(1.0);
    EXPECT_EQ(writes, before);
}

// Plain data with a public field and no link to a world, which is why fillTo is given the world
// along with it.
struct Bar {
    float fillAmount = 0.25f;
};
// Offers a getter and setter in place of a field. The clamp in the setter keeps value within 0 to
// 1 whatever an overshooting ease passes in.
struct ClampedImage : engine::Component {
    float value = 0;
    float fillAmount() const { return value; }
    void setFillAmount(float v) { value = v < 0 ? 0 : (v > 1 ? 1 : v); }
};

TEST_F(TweenTest, FillToWorksOnAFieldOrOnSetters) {
    Bar bar;
    Tween::fillTo(world, bar, 1.0f, 1.0f).setEase(Ease::Linear);
    auto* img = make("image")->addComponent<ClampedImage>();
    Tween::fillTo(*img, 1.0f, 1.0f).setEase(Ease::OutBack); // overshoots, the setter clamps
    // The bar goes from 0.25 to 1, so half way it is 0.25 + 0.75 * 0.5 = 0.625. OutBack is already
    // above 1 at this point, about 1.088, and the image must hold exactly 1.
    run(0.5);
    EXPECT_NEAR(bar.fillAmount, 0.625f, 1e-4f);
    EXPECT_FLOAT_EQ(img->value, 1.0f);
    run(0.5);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_TRUE(Tween::isTweening(*img) == false);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
    // A jump tweens world y while the crowd carries the body forward.
    auto* carrier = make("carrier");
    auto* body = world.createObject("body", &carrier->transform());
    Tween::moveY(body->transform(), 7.0f, 0.5f).setEase(Ease::Linear);
    // Four steps of 1/8 s cover the whole 0.5 s tween while the parent moves 4 units along z. A
    // tween that wrote a complete position from its start values would hold the body at z = 0.
    for (int i = 0; i < 4; ++i) {
        carrier->transform().translate(Vec3(0, 0, 1));
        world.step(kStep);
    }
    expectVec(body->transform().position(), Vec3(0, 7, 4));
}

TEST_F(TweenTest, LocalAxisMoveUsesTheParentFrame) {
    auto* parent = make("wall", Vec3(5, 0, 0));
    auto* enemy = world.createObject("enemy", &parent->transform());
    enemy->transform().setLocalPosition(Vec3(1, 0, 3));
    // Only local z changes, from 3 to 1. Local x stays 1, which with the parent at x = 5 gives a
    // world x of 6.
    Tween::localMoveZ(enemy->transform(), 1.0f, 1.0f);
    run(1.0);
    expectVec(enemy->transform().localPosition(), Vec3(1, 0, 1));
    expectVec(enemy->transform().position(), Vec3(6, 0, 1));
}

// z angle, in [0, 360), of a linear local rotation from zero, half way.
struct RotateRow {
    const char* name;
    float toZ;
    RotateMode mode;
    // Angle after 1 s of the 2 s turn, wrapped into one circle: -45 reads as 315.
    float halfZ;
    float endZ;
};
// From zero to 270 the short way is -90, so half way is -45, or 315; the full angle is at 135 by
// then. For -900 the half is -450, which reads as 270, and the end reads as 180.
const RotateRow kRotateRows[] = {
    {"shortest way to 270 goes back 90", 270, RotateMode::Fast, 315, 270},
    {"full angle to 270 goes forward", 270, RotateMode::FastBeyond360, 135, 270},
    {"shortest way to -720 does not turn", -720, RotateMode::Fast, 0, 0},
    {"full angle to -720 turns twice", -720, RotateMode::FastBeyond360, 0, 0},
    {"full angle to -900 is half way at -450", -900, RotateMode::FastBeyond360, 270, 180},
};

TEST_F(TweenTest, RotationTakesTheShortestWayOrTheFullAngle) {
    for (const auto& row : kRotateRows) {
        SCOPED_TRACE(row.name);
        auto* o = make("wheel");
        Tween::localRotate(o->transform(), Vec3(0, 0, row.toZ), 2.0f, row.mode).setEase(Ease::Linear);
        run(0.5);
        // For -720 both modes read 0 half way and at the end, so these two checks cannot tell two
        // full turns from no turn. A quarter of the way the full turn stands at -180 and the
        // shortest way still at 0.
        const float quarter = o->transform().localEulerAngles().z;
        run(0.5);
        EXPECT_NEAR(o->transform().localEulerAngles().z, row.halfZ, 0.05f);
        run(1.0);
        // An end angle of zero may come back as slightly under 360. Shifting by 0.01 before the
        // wrap and back after it turns 359.995 into -0.005, which is within the tolerance of 0.
        EXPECT_NEAR(std::fmod(o->transform().localEulerAngles().z + 0.01f, 360.0f) - 0.01f, row.endZ, 0.05f);
        if (row.mode == RotateMode::FastBeyond360 && row.toZ == -720) {
            EXPECT_NEAR(quarter, 180.0f, 0.05f); // -180
        }
        if (row.mode == RotateMode::Fast && row.toZ == -720) {
            EXPECT_NEAR(quarter, 0.0f, 0.05f);
        }
    }
}

TEST_F(TweenTest, FullAngleSpinPassesThroughEveryQuarter) {
    auto* o = make("wheel");
    // Two turns in 8 s make 90 degrees a second backwards, so the readings fall at 1, 2 and 5 s.
    // The last one lies beyond a full turn.
    Tween::localRotate(o->transform(), Vec3(0, 0, -720), 8.0f, RotateMode::FastBeyond360).setEase(Ease::Linear);
    run(1.0); // -90
    EXPECT_NEAR(o->transform().localEulerAngles().z, 270.0f, 0.05f);
    run(1.0); // -180
    EXPECT_NEAR(o->transform().localEulerAngles().z, 180.0f, 0.05f);
    run(3.0); // -450
    EXPECT_NEAR(o->transform().localEulerAngles().z, 270.0f, 0.05f);
}

TEST_F(TweenTest, PathRunsThroughThePointsAtConstantSpeed) {
    auto* ball = make("ball", Vec3(0, 0, 0));
    // Start, then 3 units along x, then 4 along z, then 3 up: 10 units in all.
    bool done = false;
    // The object already stands on the first point, so no extra leg is added. At 5 units a second
    // the legs take 0.6, 0.8 and 0.6 s; equal time for each leg would give other positions.
    Tween::path(ball->transform(), {Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(3, 0, 4), Vec3(3, 3, 4)}, 2.0f, 10)
        .setEase(Ease::Linear)
        .onComplete([&] { done = true; });
    run(0.5); // 2.5 units
    expectVec(ball->transform().position(), Vec3(2.5f, 0, 0));
    run(0.5); // 5 units: 2 into the second leg
    expectVec(ball->transform().position(), Vec3(3, 0, 2));
    run(0.75); // 8.75 units: 1.75 up the third leg
    expectVec(ball->transform().position(), Vec3(3, 1.75f, 4));
    EXPECT_FALSE(done);
    run(0.25);
    expectVec(ball->transform().position(), Vec3(3, 3, 4));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, PathFromElsewhereStartsWhereTheObjectIs) {
    auto* ball = make("ball", Vec3(-2, 0, 0));
    // The object is 2 units away from the first point, and that approach becomes part of the path.
    // The whole is then 4 units in 1 s, which puts the object on the first point at half time.
    Tween::path(ball->transform(), {Vec3(0, 0, 0), Vec3(0, 0, 2)}, 1.0f).setEase(Ease::Linear);
    run(0.5);
    expectVec(ball->transform().position(), Vec3(0, 0, 0));
    run(0.5);
    expectVec(ball->transform().position(), Vec3(0, 0, 2));
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStands) {
    auto* a = make("game");
    auto* b = make("ui");
    Tween::localMove(a->transform(), Vec3(1, 0, 0), 1.0f);
    Tween::localMove(b->transform(), Vec3(1, 0, 0), 1.0f).setUnscaled();
    // The steps still carry their full length in seconds, but game time stops. Only the tween
    // marked unscaled advances.
    world.setTimeScale(0);
    run(1.0);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, CompletionThatStartsTheNextTweenMakesAnEndlessCycle) {
    // The hammer: down, then up, then down... each started by the last one's end.
    auto* pivot = make("pivot");
    int legs = 0;
    // Both are declared before either is assigned, because each body refers to the other.
    // onComplete(up) reads up when down runs, so the first call has to wait until both are set.
    std::function<void()> down, up;
    down = [&] {
        ++legs;
        Tween::localRotate(pivot->transform(), Vec3(90, 0, 0), 1.0f).onComplete(up);
    };
    up = [&] {
        ++legs;
        Tween::localRotate(pivot->transform(), Vec3(0, 0, 0), 1.0f).onComplete(down);
    };
    down();
    run(10.0);
    // One frame of the next leg is lost at each hand-over (it starts stepping
    // from the next frame), so ten seconds hold a little under ten legs.
    EXPECT_GE(legs, 9);
    // Eighty steps of 1/8 s would end ten legs and start the eleventh if no frame were lost, hence
    // the upper limit.
    EXPECT_LE(legs, 11);
    // Finished legs must not pile up: only the leg now running is left, and it can still be found
    // by its target.
    EXPECT_EQ(tweens().activeCount(), 1u);
    EXPECT_EQ(Tween::rewindTweensOf(pivot->transform()), 1);
}

TEST_F(TweenTest, ACallbackMayKillOtherTweensAndItself) {
    auto* a = make("a");
    auto* b = make("b");
    Tween tb = Tween::localMove(b->transform(), Vec3(1, 0, 0), 2.0f);
    Tween ta;
    // ta is declared beforehand so that its callback can refer to the handle. The callback runs
    // while the world is being stepped, and it kills another running tween, the tween that is just
    // completing and whatever is left on a. None of this may upset the step or fire the callback
    // again.
    ta = Tween::localMove(a->transform(), Vec3(1, 0, 0), 0.5f).onComplete([&] {
        tb.kill();
        ta.kill();
        Tween::killTweensOf(a->transform());
    });
    run(1.0);
    EXPECT_FALSE(tb.isActive());
    EXPECT_FALSE(ta.isActive());
    EXPECT_LT(b->transform().localPosition().x, 1.0f);
}

TEST_F(TweenTest, HandlesOfFinishedTweensStayInertWhenTheSlotIsReused) {
    auto* a = make("a");
    // One step long, so it is over well before the new tween is created.
    Tween old = Tween::localMove(a->transform(), Vec3(1, 0, 0), 0.125f);
    run(0.5);
    EXPECT_FALSE(old.isActive());
    Tween fresh = Tween::localMove(a->transform(), Vec3(2, 0, 0), 1.0f);
    old.kill(); // must not touch the fresh tween in the reused slot
    old.setDelay(9);
    EXPECT_TRUE(fresh.isActive());
    // A delay of 9 here would mean that the old handle had reached the new tween.
    EXPECT_FLOAT_EQ(fresh.delay(), 0.0f);
}

TEST_F(TweenTest, ZeroDurationTweenLandsAtOnce) {
    auto* spike = make("spike", Vec3(0, 1, 0));
    bool done = false;
    Tween::localMove(spike->transform(), Vec3(0, 0, 0), 0.0f).onComplete([&] { done = true; });
    // With no duration there is no share of elapsed time to compute. One step must both set the
    // end pose and fire the callback.
    world.step(kStep);
    expectVec(spike->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_TRUE(done);
}

} // namespace

namespace {

// Uses its own world in an inner scope instead of the fixture's, since the handle has to live
// longer than the world. Afterwards the handle must report inactive, and its setters must still
// return something that can be chained.
TEST(TweenHandle, OutlivingItsWorldIsHarmless) {
    Tween kept;
    {
        engine::World world;
        auto* o = world.createObject("o");
        kept = Tween::localMove(o->transform(), Vec3(1, 0, 0), 1.0f);
        EXPECT_TRUE(kept.isActive());
    }
    EXPECT_FALSE(kept.isActive());
    kept.kill();
    kept.setDelay(1).setEase(Ease::Linear);
}

} // namespace

namespace {

// A second world alive at once (a test's, a loader's) must not take over the
// tweens that were asked for in the first.
TEST_F(TweenTest, FloatTweensFillsAndSequencesRunInTheWorldTheyWereAskedFor) {
    // Created after the fixture's world, so a tween that went to the most recently made world
    // would end up here.
    engine::World newer;
    auto* img = make("image")->addComponent<ClampedImage>();
    float value = 0;
    Bar bar;
    Tween::to(world, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).setEase(Ease::Linear);
    // Takes no world argument: the component belongs to one already. The plain bar in the next
    // call has to name it.
    Tween::fillTo(*img, 1.0f, 1.0f).setEase(Ease::Linear);
    Tween::fillTo(world, bar, 1.0f, 1.0f).setEase(Ease::Linear);
    bool called = false;
    Tween::sequence(world).appendInterval(0.5f).appendCallback([&] { called = true; });
    // Eight steps of 1/8 s are enough to finish all four if they had landed in the newer world.
    for (int i = 0; i < 8; ++i) newer.step(kStep);
    EXPECT_EQ(value, 0.0f) << "stepping the newer world moves nothing of the older";
    EXPECT_FALSE(called);
    run(1.0);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FLOAT_EQ(img->value, 1.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_TRUE(called);
}

} // namespace
