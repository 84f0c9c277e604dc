// Timed sequences: waits land on the right frames, routines stop with their
// object, awaited routines run inside the awaiting one, and a throw is logged.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// Runs small coroutines in a world stepped at 60 frames a second and checks when each part of them
// runs. A routine runs up to its first wait as soon as it is started, and later frames resume it.
// Some routines write trace entries stamped with the frame count, such as "half@32"; others count
// their ticks, or hold a local whose destructor shows that their coroutine frame was freed.
void note(Trace& t, World& w, const std::string& what) { t.push_back(what + "@" + std::to_string(w.frameCount())); }

Routine waits(World& w, Trace& t) {
    note(t, w, "begin");
    co_await nextFrame();
    note(t, w, "nextFrame");
    co_await waitSeconds(0.5);
    note(t, w, "half");
    co_await nextFrame();
    note(t, w, "nextFrame");
    // A zero wait still gives up the current frame: the trace goes from frame 33 to 34 here.
    co_await waitSeconds(0.0);
    note(t, w, "zero");
    co_await waitSeconds(1.0 / 60.0);
    note(t, w, "oneFrame");
}

// The tick comes before the wait, so starting counts one and each frame adds one: after n frames
// the count is n + 1.
Routine forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await nextFrame();
    }
}

// Counts a routine's end however it comes: by finishing, by a throw or by being stopped while it
// waits. The counter must outlive the routine that holds this.
struct Sentinel {
    int* freed;
    ~Sentinel() { ++*freed; }
};

Routine waitLong(int& freed) {
    Sentinel s{&freed};
    co_await waitSeconds(100.0);
}

// Both this routine and the one it awaits hold a sentinel, so freeing the pair adds 2.
Routine awaitLong(int& freed) {
    Sentinel s{&freed};
    co_await waitLong(freed);
}

Routine throwAfterAFrame(int& freed) {
    Sentinel s{&freed};
    co_await nextFrame();
    throw std::runtime_error("boom");
}

Routine awaitThrowing(int& freed, bool& after) {
    Sentinel s{&freed};
    // The exception from the awaited routine comes out of this co_await, so the next line is never
    // reached.
    co_await throwAfterAFrame(freed);
    after = true;
}

Routine child(World& w, Trace& t) {
    note(t, w, "child begin");
    co_await nextFrame();
    note(t, w, "child frame");
    co_await waitSeconds(0.1);
    note(t, w, "child end");
}

Routine parent(World& w, Trace& t) {
    note(t, w, "parent begin");
    co_await child(w, t);
    note(t, w, "parent after child");
    co_await child(w, t);
    co_await nextFrame();
    note(t, w, "parent end");
}

Routine immediate(bool& ran) {
    ran = true;
    co_return;
}

class Coroutines : public coretest::WorldFixture {
protected:
    Coroutines() {
        owner = object("Owner");
        c = rec(owner, "c");
        // Keeps update from logging while the onUpdate hook still runs.
        c->logUpdate = false;
    }
    GameObject* owner;
    coretest::Recorder* c;
    Trace trace;
};

TEST_F(Coroutines, WaitsLandOnTheirFrames) {
    c->onUpdate = [&] {
        // Clears the hook so the routine starts only once. The recorder runs a copy, so the lambda
        // may drop itself here.
        c->onUpdate = nullptr;
        c->startCoroutine(waits(w(), trace));
    };
    frames(40);
    // Started in frame 1: 0.5 s is 30 frames, from 2 to 32, and the last wait of 1/60 s is exactly
    // one.
    EXPECT_EQ(trace,
              (Trace{"begin@1", "nextFrame@2", "half@32", "nextFrame@33", "zero@34", "oneFrame@35"}));
    EXPECT_EQ(w().runningCoroutineCount(), 0u);
}

TEST_F(Coroutines, StartedBeforeTheFirstFrame) {
    c->startCoroutine(waits(w(), trace));
    frames(40);
    EXPECT_EQ(trace, (Trace{"begin@0", "nextFrame@1", "half@31", "nextFrame@32", "zero@33", "oneFrame@34"}));
}

TEST_F(Coroutines, StopsWhenItsObjectIsDeactivatedAndStaysStopped) {
    auto* child = object("Child", owner);
    auto* cc = rec(child, "cc");
    int own = 0, childs = 0;
    c->startCoroutine(forever(own));
    cc->startCoroutine(forever(childs));
    frames(5);
    // One tick at the start and five from the frames. Deactivating the owner also stops the
    // child's routine, and activating it again restarts neither.
    EXPECT_EQ(own, 6);
    owner->setActive(false);
    EXPECT_EQ(w().runningCoroutineCount(), 0u);
    frames(5);
    owner->setActive(true);
    frames(5);
    EXPECT_EQ(own, 6);
    EXPECT_EQ(childs, 6);
}

TEST_F(Coroutines, DisabledComponentKeepsItsRoutines) {
    int ticks = 0;
    c->startCoroutine(forever(ticks));
    c->setEnabled(false);
    frames(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(Coroutines, StopsWhenItsObjectIsDestroyed) {
    int ticks = 0;
    c->startCoroutine(forever(ticks));
    frames(2);
    w().destroy(owner);
    frames(3);
    EXPECT_EQ(ticks, 4) << "runs in the frame of the destroy, not after";
    EXPECT_EQ(w().runningCoroutineCount(), 0u);
}

TEST_F(Coroutines, StopCoroutineById) {
    int a = 0, b = 0;
    const uint64_t ida = c->startCoroutine(forever(a));
    const uint64_t idb = c->startCoroutine(forever(b));
    ASSERT_NE(ida, 0u);
    ASSERT_NE(ida, idb);
    auto* other = rec(object("Other"), "other");
    other->stopCoroutine(ida); // not its routine
    frames(2);
    c->stopCoroutine(ida);
    EXPECT_EQ(w().runningCoroutineCount(), 1u);
    frames(2);
    // One at the start and two frames before the stop; the other routine gets two frames more.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    c->stopAllCoroutines();
    frames(1);
    EXPECT_EQ(b, 5);
}

Routine hideOwner(GameObject& o, Trace& t, World& w) {
    note(t, w, "before");
    o.setActive(false);
    note(t, w, "after"); // runs on to its next wait
    co_await nextFrame();
    note(t, w, "resumed");
}

TEST_F(Coroutines, RoutineThatDeactivatesItsOwnObject) {
    frames(1);
    // The routine switches off its own object while it is running, so it can't be freed on the
    // spot. It reaches its next wait and is dropped there, never to log "resumed".
    c->startCoroutine(hideOwner(*owner, trace, w()));
    frames(3);
    owner->setActive(true);
    frames(3);
    EXPECT_EQ(trace, (Trace{"before@1", "after@1"}));
    EXPECT_EQ(w().runningCoroutineCount(), 0u);
}

TEST_F(Coroutines, AwaitedRoutineRunsInsideTheAwaitingOne) {
    c->startCoroutine(parent(w(), trace));
    frames(20);
    // The child's 0.1 s is 6 frames, from 1 to 7. The parent goes on in the same frame in which
    // the child ends, so the second child also begins at 7.
    EXPECT_EQ(trace, (Trace{"parent begin@0", "child begin@0", "child frame@1", "child end@7",
                            "parent after child@7", "child begin@7", "child frame@8", "child end@14",
                            "parent end@15"}));
}

TEST_F(Coroutines, StoppingFreesAwaitedRoutinesToo) {
    int freed = 0;
    c->startCoroutine(awaitLong(freed));
    frames(2);
    owner->setActive(false);
    frames(1);
    EXPECT_EQ(freed, 2);
}

TEST_F(Coroutines, WorldDestructionFreesWaitingRoutines) {
    int freed = 0;
    c->startCoroutine(awaitLong(freed));
    frames(1);
    // Destroyed here rather than at teardown, while the local counter still exists.
    world.reset();
    EXPECT_EQ(freed, 2);
}

TEST_F(Coroutines, ThrowIsLoggedNotFatal) {
    int freed = 0, ticks = 0;
    bool after = false;
    c->startCoroutine(throwAfterAFrame(freed));
    c->startCoroutine(awaitThrowing(freed, after));
    c->startCoroutine(forever(ticks));
    frames(3);
    // One line for each routine started, even where the exception passed through two. The
    // sentinels add up to 3: one for the first routine, two for the awaiting pair.
    EXPECT_EQ(logCount("coroutine failed: boom"), 2);
    EXPECT_EQ(freed, 3);
    EXPECT_FALSE(after);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(w().runningCoroutineCount(), 1u);
}

TEST_F(Coroutines, InactiveObjectRefusesToStartOne) {
    owner->setActive(false);
    int ticks = 0;
    // The body does not run at all, not even up to its first wait, so the tick count stays 0.
    EXPECT_EQ(c->startCoroutine(forever(ticks)), 0u);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(logCount("coroutine not started"), 1);
}

TEST_F(Coroutines, RoutineWithoutWaitsRunsAtOnce) {
    bool ran = false;
    // An id of 0 is also returned when the routine has already finished, so 0 alone does not mean
    // it was refused.
    EXPECT_EQ(c->startCoroutine(immediate(ran)), 0u);
    EXPECT_TRUE(ran);
    frames(1);
    EXPECT_EQ(w().runningCoroutineCount(), 0u);
}

} // namespace
