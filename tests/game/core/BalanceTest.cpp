/*
 * Pins the arithmetic of infoPower and menuUpgrade with small numbers worked by hand. The
 * parameterised suites feed a table of rows to one formula each, while the plain tests fill the
 * row lists directly and go through lookup first. Lookup is a first-match search by kind, and a
 * kind without a row gives null or a zero amount. Rates are percentages, but the integer formulas
 * cut them to whole hundreds while hit points and income use them in full.
 */
#include <gtest/gtest.h>

#include "game/core/infoPower.h"
#include "game/core/menuUpgrade.h"

namespace {

struct HpCase {
    float hpBase, rate;
    int level;
    float expected;
};

class HitPoints : public ::testing::TestWithParam<HpCase> {};

TEST_P(HitPoints, FollowTheLevelFormula) {
    const auto& c = GetParam();
    info row;
    row.typeCharacter = character::Player;
    row.hpBase = c.hpBase;
    row.rateLevelUpHp = c.rate;
    // The rate is a percentage of the base per level, not a flat amount: 80 at rate 25 gains 20 a
    // level, so level 2 gives 120, where adding 25 twice would give 130.
    EXPECT_FLOAT_EQ(infoPower::hitPoints(row, c.level), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, HitPoints,
                         ::testing::Values(HpCase{100, 10, 3, 130}, HpCase{100, 10, 0, 100}, HpCase{55, 0, 40, 55},
                                           HpCase{80, 25, 2, 120}));

TEST(Balance, TheFirstRowOfAKindWins) {
    infoPower p;
    p.listInfoPower = {{character::Player, 0, 10}, {character::Player, 0, 99}, {character::BossWitch, 0, 7}};
    EXPECT_FLOAT_EQ(p.getByType(character::Player)->hpBase, 10);
    EXPECT_FLOAT_EQ(p.getByType(character::BossWitch)->hpBase, 7);
    EXPECT_EQ(p.getByType(character::BossArcher), nullptr);
    EXPECT_FLOAT_EQ(p.hitPointsOf(character::BossArcher, 3), 0);

    menuUpgrade m;
    m.listPrice = {{productUpgrade::Dame, 10, 100}, {productUpgrade::Armor, 20, 100}, {productUpgrade::Armor, 90, 300}};
    EXPECT_EQ(m.getByType(productUpgrade::Armor)->priceBase, 20);
    // 20 * (100 / 100) * (1 + 1) = 40; the second Armor row would give 90 * 3 * 2 = 540.
    EXPECT_EQ(m.priceOf(productUpgrade::Armor, 1), 40) << "priced from the first Armor row";
}

// The crowd's loss against a boss has a base and a ratio of its own; the
// defenders' loss (and the crowd's without a boss) uses the normal pair.
TEST(Balance, BossAndNormalTickLossesUseTheirOwnBaseAndRatio) {
    infoPower p;
    p.hpMinusBase = 5;
    p.ratioHpMinus = 100;
    p.hpBoosMinusBase = 7;
    p.ratioBossHpMinus = 300;
    EXPECT_EQ(p.normalLoss(2), 15);
    // 7 + 7 * (300 / 100) * 2 = 49. Four different inputs make a mix-up of the two pairs show.
    EXPECT_EQ(p.bossLoss(2), 49);
    EXPECT_EQ(p.bossLoss(0), 7);
}

struct LossCase {
    int base, ratio, level, expected;
};
class TickLoss : public ::testing::TestWithParam<LossCase> {};
TEST_P(TickLoss, CountsOnlyWholeHundredsOfTheRatio) {
    const auto& c = GetParam();
    // The ratio is divided before the level multiplies it. For {5, 150, 2}, 150 / 100 is cut to 1
    // and the loss is 5 + 5 * 1 * 2 = 15; multiplying first would give 20. A ratio below 100
    // therefore adds nothing at any level.
    EXPECT_EQ(infoPower::tickLoss(c.base, c.ratio, c.level), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, TickLoss,
                         ::testing::Values(LossCase{5, 300, 0, 5}, LossCase{5, 100, 2, 15}, LossCase{5, 150, 2, 15},
                                           LossCase{5, 99, 40, 5}, LossCase{3, 250, 1, 9}));

struct PriceCase {
    int base, ratio, level, expected;
};
class Price : public ::testing::TestWithParam<PriceCase> {};
TEST_P(Price, OfTheNextLevel) {
    const auto& c = GetParam();
    menuUpgrade m;
    m.listPrice = {{productUpgrade::Armor, c.base, c.ratio}};
    // Unlike the tick loss, the base is not added separately: the price is base * (ratio / 100) *
    // (level + 1). {100, 250, 1} gives 100 * 2 * 2 = 400, and a ratio of 99 makes the price 0.
    EXPECT_EQ(m.priceOf(productUpgrade::Armor, c.level), c.expected);
    EXPECT_EQ(m.priceOf(productUpgrade::Dame, c.level), 0) << "no row, no price";
}
INSTANTIATE_TEST_SUITE_P(Table, Price,
                         ::testing::Values(PriceCase{100, 150, 0, 100}, PriceCase{100, 150, 2, 300},
                                           PriceCase{100, 250, 1, 400}, PriceCase{100, 99, 5, 0},
                                           PriceCase{100, 100, 4, 500}, PriceCase{100, 199, 4, 500}));

TEST(Balance, IncomeTruncatesAndAddsPercentPerLevel) {
    EXPECT_EQ(infoPower::income(57, 10, 0), 57);
    EXPECT_EQ(infoPower::income(100, 10, 3), 130);
    EXPECT_EQ(infoPower::income(15, 10, 1), 16); // 16.5 truncated
    // 10.5 doubled is 21; cutting the base to 10 first would give 20.
    EXPECT_EQ(infoPower::income(10.5f, 100, 1), 21) << "the base is not cut to a whole number first";
    EXPECT_EQ(infoPower::income(10.5f, 100, 0), 10);
}

} // namespace
