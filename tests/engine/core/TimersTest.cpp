// Delayed and repeating calls by name, on a 60 frames-per-second clock.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace engine;

namespace {

class Timers : public coretest::WorldFixture {
protected:
    // The component is made before the test body and before the first frame, so calls asked for at
    // the top of a test are timed from 0 s.
    Timers() {
        owner = object("Owner");
        c = rec(owner, "c");
        c->logUpdate = false;
    }
    // Frames (by frame count) on which a call ran.
    std::function<void()> recordFrame(std::vector<uint64_t>& into) {
        // The vector is captured by reference and must live as long as the call can still run.
        return [this, &into] { into.push_back(w().frameCount()); };
    }
    GameObject* owner;
    coretest::Recorder* c;
};

// Delays count from the game time of the frame that asks. From frame 1, 0.5 s is 30 frames, which
// gives frame 31, and 0.01 s is rounded up to the next frame, 2. Zero and negative delays still
// run in frame 1, after the update that asked.
struct DelayCase {
    double delay;
    uint64_t frame; // asked for from the update of frame 1
};

TEST_F(Timers, DelayedCallLandsOnItsFrame) {
    const DelayCase cases[] = {{0.0, 1}, {0.5, 31}, {1.0, 61}, {1.0 / 60.0, 2}, {0.01, 2}, {-1.0, 1}};
    // Sized up front, because recordFrame keeps references to the inner vectors and growing the
    // outer one would move them.
    std::vector<std::vector<uint64_t>> ran(std::size(cases));
    c->onUpdate = [&] {
        c->onUpdate = nullptr;
        for (size_t i = 0; i < std::size(cases); ++i)
            c->invoke("call" + std::to_string(i), cases[i].delay, recordFrame(ran[i]));
    };
    frames(90);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("delay " + std::to_string(cases[i].delay));
        EXPECT_EQ(ran[i], std::vector<uint64_t>{cases[i].frame});
    }
    EXPECT_EQ(w().pendingInvokeCount(), 0u);
}

TEST_F(Timers, CallAskedForBeforeTheFirstFrame) {
    std::vector<uint64_t> ran;
    c->invoke("half", 0.5, recordFrame(ran));
    frames(40);
    // Counted from 0 s, so one frame earlier than the same delay asked for in frame 1.
    EXPECT_EQ(ran, std::vector<uint64_t>{30});
}

struct RepeatCase {
    double fps;
    int seconds;
};

// A 0.1 s tick runs ten times a second at any frame rate.
TEST_F(Timers, RepeatingCallCountsTenPerSecond) {
    const RepeatCase cases[] = {{60, 1}, {60, 5}, {30, 2}, {10, 3}, {7, 2}};
    for (const auto& rc : cases) {
        SCOPED_TRACE(std::to_string(rc.fps) + " fps");
        coretest::Scene s;
        auto* r = s.rec(s.object("O"), "r");
        int calls = 0;
        r->invokeRepeating("tick", 0.1, 0.1, [&] { ++calls; });
        // At 7 fps a step is about 0.143 s, longer than the tick, so some steps must run it twice:
        // 14 steps cover 2 s and owe 20 calls.
        for (int i = 0; i < static_cast<int>(rc.fps * rc.seconds); ++i) s.w().step(1.0 / rc.fps);
        // The last tick falls due exactly at the end time, so rounding in the summed steps must
        // not lose it.
        EXPECT_EQ(calls, 10 * rc.seconds);
    }
}

TEST_F(Timers, RepeatingCallFramesAt60Fps) {
    std::vector<uint64_t> ran;
    c->invokeRepeating("tick", 0.5, 0.1, recordFrame(ran));
    frames(60);
    EXPECT_EQ(ran, (std::vector<uint64_t>{30, 36, 42, 48, 54, 60}));
    EXPECT_TRUE(c->isInvoking("tick"));
}

TEST_F(Timers, CancelByName) {
    std::vector<uint64_t> a, b;
    c->invoke("a", 0.5, recordFrame(a));
    // A second call under the same name: cancelling "a" has to drop both, or frame 30 or 42 would
    // be recorded.
    c->invoke("a", 0.7, recordFrame(a));
    c->invokeRepeating("b", 0.0, 0.25, recordFrame(b));
    // Another component's call of the same name is its own.
    std::vector<uint64_t> other;
    auto* d = rec(object("Other"), "d");
    d->invoke("a", 0.5, recordFrame(other));
    frames(10);
    EXPECT_TRUE(c->isInvoking("a"));
    c->cancelInvoke("a");
    EXPECT_FALSE(c->isInvoking("a"));
    EXPECT_TRUE(c->isInvoking("b"));
    EXPECT_TRUE(d->isInvoking("a"));
    frames(50);
    EXPECT_TRUE(a.empty());
    // The zero-delay call runs on frame 1 but its ticks count from 0 s, so the next is frame 15,
    // not 16.
    EXPECT_EQ(b, (std::vector<uint64_t>{1, 15, 30, 45, 60}));
    EXPECT_EQ(other, std::vector<uint64_t>{30});
    c->cancelInvoke();
    EXPECT_FALSE(c->isInvoking("b"));
    EXPECT_EQ(w().pendingInvokeCount(), 0u);
}

TEST_F(Timers, CancelInsideItsOwnCallback) {
    int calls = 0;
    c->invokeRepeating("tick", 0.0, 0.1, [&] {
        // Cancels the entry that is being run, so it must not be queued again when the callback
        // returns.
        if (++calls == 3) c->cancelInvoke("tick");
    });
    frames(60);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(c->isInvoking("tick"));
}

TEST_F(Timers, IsInvokingFollowsTheCall) {
    bool insideOneShot = true;
    c->invoke("once", 0.1, [&] { insideOneShot = c->isInvoking("once"); });
    EXPECT_TRUE(c->isInvoking("once"));
    EXPECT_FALSE(c->isInvoking("other"));
    frames(6);
    EXPECT_FALSE(insideOneShot) << "a one-shot call is no longer pending while it runs";
    EXPECT_FALSE(c->isInvoking("once"));
}

TEST_F(Timers, CallAskedForFromACallWaitsForTheNextFrame) {
    std::vector<uint64_t> ran;
    c->invoke("first", 0.0, [&] {
        ran.push_back(w().frameCount());
        c->invoke("second", 0.0, recordFrame(ran));
    });
    frames(3);
    // A call added while calls are running waits a frame, even with no delay. Otherwise one that
    // asks for itself again would keep the frame from ending.
    EXPECT_EQ(ran, (std::vector<uint64_t>{1, 2}));
}

TEST_F(Timers, CallOnADestroyedComponentNeverRuns) {
    int calls = 0;
    c->invoke("later", 0.5, [&] { ++calls; });
    c->invokeRepeating("tick", 0.0, 0.1, [&] { ++calls; });
    auto* other = rec(object("B"), "b");
    other->invoke("later", 0.5, [&] { ++calls; });
    frames(1);
    EXPECT_EQ(calls, 1);
    w().destroy(owner);
    // The first destroy takes a whole object, this one a component alone; both must drop their
    // pending calls.
    w().destroy(other);
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w().pendingInvokeCount(), 0u);
}

TEST_F(Timers, ComponentDestroyedAloneLosesItsCalls) {
    int calls = 0;
    c->invoke("later", 0.5, [&] { ++calls; });
    w().destroy(c);
    frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(Timers, CallsKeepRunningWhileTheObjectIsInactive) {
    std::vector<uint64_t> once, ticks;
    c->invoke("once", 0.5, recordFrame(once));
    c->invokeRepeating("tick", 0.0, 0.25, recordFrame(ticks));
    owner->setActive(false);
    frames(60);
    EXPECT_EQ(once, std::vector<uint64_t>{30});
    EXPECT_EQ(ticks, (std::vector<uint64_t>{1, 15, 30, 45, 60}));
}

TEST_F(Timers, ThrowingCallIsLoggedAndTheTickGoesOn) {
    int calls = 0;
    c->invokeRepeating("tick", 0.0, 0.1, [&] {
        ++calls;
        throw std::runtime_error("boom");
    });
    frames(30);
    // 30 frames are 0.5 s, so the tick is due at 0, 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(logCount("delayed call failed: boom"), 6);
}

TEST_F(Timers, CallsFollowTheTimeScale) {
    std::vector<uint64_t> ran;
    w().setTimeScale(0.5);
    c->invoke("once", 0.5, recordFrame(ran));
    frames(70);
    // At half speed 0.5 s of game time takes 1 s of steps, which is 60 frames.
    EXPECT_EQ(ran, std::vector<uint64_t>{60});
}

} // namespace
