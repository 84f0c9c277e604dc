/*
 * Checks the easing functions, their names and the default ease. The table kRows drives the first
 * two tests: one compares evaluateEase with the listed values and the fixed ends 0 and 1, the
 * other sends each listed ease through easeName and easeFromName and back. An ease that is to be
 * covered by both needs just a new row.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

// Values of the usual closed forms, computed apart from the engine.
struct EaseRow {
    Ease ease;
    // Entry k belongs to kTimes[k], so both arrays must keep the same order. For OutQuad at 0.25
    // the value is 1 - 0.75 * 0.75 = 0.4375.
    float at[5]; // t = 0.1, 0.25, 0.5, 0.75, 0.9
};
const EaseRow kRows[] = {
    {Ease::Linear, {0.1000000f, 0.2500000f, 0.5000000f, 0.7500000f, 0.9000000f}},
    {Ease::InSine, {0.0123117f, 0.0761205f, 0.2928932f, 0.6173166f, 0.8435655f}},
    {Ease::OutSine, {0.1564345f, 0.3826834f, 0.7071068f, 0.9238795f, 0.9876883f}},
    {Ease::OutQuad, {0.1900000f, 0.4375000f, 0.7500000f, 0.9375000f, 0.9900000f}},
    {Ease::OutCubic, {0.2710000f, 0.5781250f, 0.8750000f, 0.9843750f, 0.9990000f}},
    {Ease::OutBack, {0.4088280f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0143142f}},
    {Ease::OutBounce, {0.0756250f, 0.4726562f, 0.7656250f, 0.9726562f, 0.9881250f}},
    {Ease::InOutElastic, {0.0003392f, 0.0119694f, 0.5000000f, 0.9880306f, 0.9996608f}},
};
const float kTimes[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

TEST(Ease, MatchesClosedFormsAndEndsAtZeroAndOne) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(engine::easeName(row.ease));
        EXPECT_FLOAT_EQ(engine::evaluateEase(row.ease, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::evaluateEase(row.ease, 1.0f), 1.0f);
        for (int k = 0; k < 5; ++k) EXPECT_NEAR(engine::evaluateEase(row.ease, kTimes[k]), row.at[k], 2e-6f) << "t=" << kTimes[k];
    }
}

TEST(Ease, NamesRoundTripAndUnknownNamesAreRefused) {
    for (const auto& row : kRows) {
        Ease back = Ease::Linear;
        ASSERT_TRUE(engine::easeFromName(engine::easeName(row.ease), back));
        EXPECT_EQ(back, row.ease);
    }
    // Starts from a value other than the default, so that a refused name that still wrote to the
    // output would show.
    Ease e = Ease::OutBack;
    EXPECT_FALSE(engine::easeFromName("OutQuint", e));
    EXPECT_EQ(e, Ease::OutBack);
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad); }

} // namespace
