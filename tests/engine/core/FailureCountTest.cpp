/*
 * Makes an update, a delayed call, a coroutine and a frame-boundary callback throw, and checks
 * that the world's failure count reaches 4 while firstFailure() keeps the update's message until
 * clearFailures() empties both.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestSupport.h"

namespace {

using coretest::Recorder;
using coretest::WorldFixture;

engine::Routine throwsAfterAFrame() {
    co_await engine::nextFrame();
    throw std::runtime_error("routine broke");
}

// Every way a callback can fail is counted, and the first message is kept.
TEST_F(WorldFixture, CallbacksThatThrowAreCountedWithTheFirstMessage) {
    EXPECT_EQ(w().failureCount(), 0);
    auto* o = object("o");
    Recorder* r = rec(o, "r");
    r->onUpdate = [r] {
        // Cleared before the throw, so the second of the two frames runs without a failure and the
        // count stays at 1.
        r->onUpdate = nullptr;
        throw std::runtime_error("update broke");
    };
    frames(2);
    EXPECT_EQ(w().failureCount(), 1);
    EXPECT_NE(w().firstFailure().find("update broke"), std::string::npos) << w().firstFailure();

    r->invoke("later", 0.0, [] { throw std::logic_error("delayed call broke"); });
    r->startCoroutine(throwsAfterAFrame());
    w().atFrameBoundary([] { throw std::runtime_error("boundary broke"); });
    frames(3);
    EXPECT_EQ(w().failureCount(), 4);
    EXPECT_NE(w().firstFailure().find("update broke"), std::string::npos) << "the first one stays";

    w().clearFailures();
    EXPECT_EQ(w().failureCount(), 0);
    EXPECT_EQ(w().firstFailure(), "");
}

} // namespace
