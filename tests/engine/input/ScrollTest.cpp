/*
 * Checks that scroll amounts fed between frames are summed, shown for one frame and then cleared.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

TEST(InputScroll, WheelNotchesCountInTheNextFrameOnlyAndAddUp) {
    engine::World w;
    auto& in = w.system<engine::Input>();
    in.scroll(1);
    in.scroll(0.5f);
    EXPECT_FLOAT_EQ(in.scrollDelta(), 0.0f) << "not before the frame";
    w.step(1.0 / 60);
    // 1 + 0.5 arrive as one total, and the next step resets it.
    EXPECT_FLOAT_EQ(in.scrollDelta(), 1.5f);
    w.step(1.0 / 60);
    EXPECT_FLOAT_EQ(in.scrollDelta(), 0.0f);
    in.scroll(std::numeric_limits<float>::quiet_NaN());
    w.step(1.0 / 60);
    EXPECT_FLOAT_EQ(in.scrollDelta(), 0.0f) << "refused";
}

} // namespace
