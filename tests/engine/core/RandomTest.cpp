// The seedable random source: repeatable, integer upper bounds excluded,
// float bounds included, and the same numbers on every machine.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using engine::Random;

namespace {

TEST(RandomSource, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
    a.setSeed(7);
    b.setSeed(7);
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
    EXPECT_EQ(a.value(), b.value());
}

// PCG32 (state and stream both from the seed): pinned so a change of
// algorithm, or a platform that computes it differently, shows at once.
TEST(RandomSource, KnownFirstValuesForSeed42) {
    Random r(42);
    EXPECT_EQ(r.nextU32(), 0x40b29785u);
    EXPECT_EQ(r.nextU32(), 0x0a8b3706u);
    EXPECT_EQ(r.nextU32(), 0x2f091207u);
    EXPECT_EQ(r.nextU32(), 0x646baef9u);

    r.setSeed(42);
    std::vector<int> ints;
    for (int i = 0; i < 5; ++i) ints.push_back(r.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{21, 50, 91, 45, 68}));

    r.setSeed(42);
    EXPECT_FLOAT_EQ(r.value(), 0.25272509455680847f);
    EXPECT_FLOAT_EQ(r.value(), 0.041186753660440445f);
}

struct IntRange {
    int min, maxExclusive;
};

TEST(RandomSource, IntegerUpperBoundExcluded) {
    const IntRange cases[] = {{0, 3}, {-2, 2}, {5, 6}, {10, 11}, {-7, -3}, {0, 2}};
    Random r(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.maxExclusive));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.maxExclusive - c.min) << "every value comes up";
    }
    EXPECT_EQ(r.range(4, 4), 4) << "an empty range gives its minimum";
    EXPECT_EQ(r.range(4, 1), 4);
    const int wide = r.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

struct FloatRange {
    float min, max;
};

TEST(RandomSource, FloatsWithinBothBounds) {
    const FloatRange cases[] = {{0, 1}, {-1, 1}, {0.1f, 0.3f}, {-3.3f, -0.1f}, {0.0959f, 1.455f}, {5, 5}, {-1e6f, 1e6f}};
    Random r(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        for (int i = 0; i < 20000; ++i) {
            const float v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
        }
    }
}

// Seeds whose first draw is the very top or bottom of the unit range, so the
// bounds themselves are checked, not just values near them.
TEST(RandomSource, FloatBoundsAreReachedExactly) {
    constexpr uint64_t kTopSeed = 26551481, kBottomSeed = 55392234;
    Random r(kTopSeed);
    EXPECT_EQ(r.value(), 1.0f);
    r.setSeed(kBottomSeed);
    EXPECT_EQ(r.value(), 0.0f);
    for (const FloatRange c : {FloatRange{-3.3f, -0.1f}, FloatRange{0.0959f, 1.455f}, FloatRange{0.1f, 0.3f}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        r.setSeed(kTopSeed);
        EXPECT_EQ(r.range(c.min, c.max), c.max);
        r.setSeed(kBottomSeed);
        EXPECT_EQ(r.range(c.min, c.max), c.min);
    }
}

} // namespace
