/*
 * Plays small battles with known strengths and checks what the strength bar prints and how it
 * splits, then checks when it hides, how it follows the palette and how it behaves in a second
 * siege. Tests set the balance first, then the crowd and defenders, then run untilStart, because
 * the pools are filled as the battle starts. From there tick or untilEnd moves the battle on, and
 * the bar is read through text and share. The last two groups call the bar's static arithmetic
 * directly and need no world.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/infoPalette.h"
#include "game/run/eventHomVang.h"
#include "game/siege/SiegeFixture.h"
#include "game/siege/siegeBar.h"

namespace {

// The run scene's strength display over a battle of plain members.
class StrengthBar : public SiegeFixture {
public:
    // Public, like the helpers below, because the HiddenCase lambdas reach them from outside the
    // class.
    siegeBar* bar = nullptr;

    void SetUp() override {
        SiegeFixture::SetUp();
        bar = content().instantiate("Prefabs/UI/SiegeBar")->getComponent<siegeBar>();
        frames(1);
    }
    // A missing text reference comes back as "(none)", so the comparison fails with a readable
    // value instead of dereferencing null.
    std::string text(const engine::Ref<engine::Text>& t) const { return t.get() ? t->text : "(none)"; }
    float share() const { return bar->imgAlly->fillAmount(); }
    // Frames until the battle's steps run (its pools just filled, no step yet).
    void untilStart() {
        // Unlike begin(), this stops before any step is taken, so the full pools can still be
        // read. The 120-frame limit makes a battle that never starts fail rather than hang.
        battle->startBattle();
        for (int i = 0; i < 120 && !battle->running(); ++i) frames(1);
        ASSERT_TRUE(battle->running());
    }
    void untilEnd() {
        // The result of tick() is ignored because no pool may change any more once the battle is
        // over; ticking() decides when to stop.
        for (int i = 0; i < 400 && ticking(); ++i) tick();
        ASSERT_FALSE(ticking());
    }
};

// hpEnemy serves as the defender's strength and as the boss's. In a plain fight drain comes off
// both pools each step; against a boss, drain comes off the boss and bossDrain off the crowd.
struct Fight {
    int crowd;
    float hpAlly;
    int defenders;
    float hpEnemy;
    int drain, bossDrain;
    bool boss;
};
// Negative, so it cannot be mistaken for a step count; 0 already means the moment the pools are
// filled.
constexpr int kEnd = -1;
struct ShowCase {
    const char* name;
    Fight fight;
    int ticks; // steps run, or kEnd: the frame the battle ended
    std::string ally, enemy, enemyName;
    float share;
};

// GoogleTest finds this by overload and prints the case's name in failure messages.
void PrintTo(const ShowCase& k, std::ostream* os) { *os << k.name; }

// The fixture already is a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StrengthBarShows : public StrengthBar, public ::testing::WithParamInterface<ShowCase> {};

// 10 members of 100 against 4 defenders of 100, 50 a step: a member falls
// every second step on both sides (the defenders' last below 50).
constexpr Fight kWin{10, 100, 4, 100, 50, 0, false};
// 2 members against 3 defenders.
constexpr Fight kLoss{2, 100, 3, 100, 50, 0, false};
// 5 members against a boss of 300 that takes 60 a step and loses 50: a boss
// is one member whose strength is its pool.
constexpr Fight kBossWin{5, 100, 1, 300, 50, 60, true};

TEST_P(StrengthBarShows, BothSidesFromTheFirstStepToTheEnd) {
    const auto& k = GetParam();
    const Fight& f = k.fight;
    balance(f.hpAlly, f.hpEnemy, f.drain, f.bossDrain, f.hpEnemy);
    // Must be set before the battle starts: the bossStart row expects the boss's name with no step
    // run.
    if (f.boss) run->typeBoss = typeBoss::Bazoka;
    crowdOf(f.crowd);
    defendersOf(f.defenders);
    untilStart();
    if (k.ticks == kEnd)
        untilEnd();
    else
        for (int i = 0; i < k.ticks; ++i) ASSERT_TRUE(tick());
    EXPECT_TRUE(bar->shown());
    EXPECT_EQ(text(bar->txtHpAlly), k.ally);
    EXPECT_EQ(text(bar->txtHpEnemy), k.enemy);
    EXPECT_EQ(text(bar->txtNameEnemy), k.enemyName);
    // The texts print the pools, but the split uses only the strength still standing. In
    // bossPartway the crowd's pool is 500 - 2 * 60 = 380, yet 3 members up count as 300, against
    // the boss's 200: 300 / 500 = 0.6.
    EXPECT_NEAR(share(), k.share, 1e-4);
    EXPECT_NEAR(bar->knob->anchorMin.x, k.share, 1e-4) << "the knob sits where the sides meet";
}

// The end rows follow from the drain: winEnd takes 400 / 50 = 8 steps, leaving 1000 - 8 * 50 =
// 600, and lossEnd takes 200 / 50 = 4 steps, leaving 300 - 200 = 100.
INSTANTIATE_TEST_SUITE_P(
    Table, StrengthBarShows,
    // Partway the pools hold part of a member more than stands: 850 is 8 up, 250 is 2.
    ::testing::Values(ShowCase{"winStart", kWin, 0, "1000", "400", "CASTLE", 1000.f / 1400.f},
                      ShowCase{"winPartway", kWin, 3, "850", "250", "CASTLE", 800.f / 1000.f},
                      ShowCase{"winEnd", kWin, kEnd, "600", "0", "CASTLE", 1.f},
                      ShowCase{"lossStart", kLoss, 0, "200", "300", "CASTLE", 200.f / 500.f},
                      ShowCase{"lossPartway", kLoss, 2, "100", "200", "CASTLE", 100.f / 300.f},
                      ShowCase{"lossEnd", kLoss, kEnd, "0", "100", "CASTLE", 0.f},
                      ShowCase{"bossStart", kBossWin, 0, "500", "300", "BOSS", 500.f / 800.f},
                      ShowCase{"bossPartway", kBossWin, 2, "380", "200", "BOSS", 300.f / 500.f},
                      ShowCase{"bossEnd", kBossWin, kEnd, "80", "0", "BOSS", 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

struct HiddenCase {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture and get the fixture as their
    // argument.
    void (*play)(StrengthBar&);
};

void PrintTo(const HiddenCase& k, std::ostream* os) { *os << k.name; }

class StrengthBarHidden : public StrengthBar, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(StrengthBarHidden, OutsideTheSiege) {
    balance(100, 100, 50);
    crowdOf(3);
    defendersOf(2);
    // A failed ASSERT inside a case returns from its lambda only; the check below still runs.
    GetParam().play(*this);
    EXPECT_FALSE(bar->shown());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StrengthBarHidden,
    ::testing::Values(
        HiddenCase{"onTheTrack", [](StrengthBar& t) { t.seconds(3); }},
        HiddenCase{"duringTheFormationWalk",
                   [](StrengthBar& t) {
                       // SiegeFixture sets this to 0, so the walk has to be given its time before
                       // startBattle.
                       t.run->timeSetUpBattle = 2;
                       t.battle->startBattle();
                       t.seconds(2.9);
                   }},
        HiddenCase{"afterTheEndAndItsMoment",
                   [](StrengthBar& t) {
                       t.untilStart();
                       t.untilEnd();
                       // Together the two waits pin the hiding to between 1.0 and 1.5 seconds
                       // after the end.
                       t.seconds(1.0);
                       EXPECT_TRUE(t.bar->shown()) << "the last figures stay a moment";
                       t.seconds(0.5);
                   }},
        HiddenCase{"levelLeftMidBattle",
                   [](StrengthBar& t) {
                       t.untilStart();
                       t.tick();
                       ASSERT_TRUE(t.bar->shown());
                       // The castle hangs under levelRoot, so this takes the siege away while the
                       // battle is still running.
                       t.w().destroy(t.levelRoot);
                       t.frames(1);
                       t.buildLevel(4);
                       t.frames(3); // before the old battle's next step would notice
                   }},
        HiddenCase{"onABonusLevel",
                   [](StrengthBar& t) {
                       t.w().createObject("chest", &t.levelRoot->transform())->addComponent<eventHomVang>();
                       t.frames(1);
                       t.battle->startBattle();
                       // Longer than the 120 frames untilStart allows, so a bar that was going to
                       // appear would have done so.
                       t.seconds(3);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The next siege starts afresh: shown again, full pools, its own opponent's name.
TEST_F(StrengthBar, PaintsBothSidesInTheChosenPaletteAlsoMidSiege) {
    // Has to come before infoPalette::instance is dereferenced below.
    content().instantiate("Prefabs/Palettes");
    balance(100, 100, 50);
    crowdOf(3);
    defendersOf(2);
    untilStart();
    tick();
    const infoPalette& table = *infoPalette::instance;
    // Expected colours come from the palette table itself, so retuning a palette does not break
    // the test.
    auto expectSides = [&](accessibility::Palette p) {
        const dataPalette* row = table.row(p);
        ASSERT_TRUE(row) << engine::enumName(accessibility::kPaletteNames, p);
        EXPECT_EQ(bar->imgAlly->color, row->barCrowd) << engine::enumName(accessibility::kPaletteNames, p);
        EXPECT_EQ(bar->imgCastle->color, row->barCastle) << engine::enumName(accessibility::kPaletteNames, p);
    };
    expectSides(accessibility::Palette::Normal);
    infoPalette::apply(w(), accessibility::Palette::Tritanopia);
    frames(1);
    expectSides(accessibility::Palette::Tritanopia);
    // Going back shows that the bar follows each change, not just the first.
    infoPalette::apply(w(), accessibility::Palette::Normal);
    frames(1);
    expectSides(accessibility::Palette::Normal);
}

TEST_F(StrengthBar, ShowsTheNextSiegeAfresh) {
    balance(100, 100, 50, 60, 300);
    crowdOf(3);
    defendersOf(1);
    untilStart();
    untilEnd();
    // Outlasts the moment the last figures stay up, so the second siege starts from a hidden bar.
    seconds(2);
    ASSERT_FALSE(bar->shown());
    crowdOf(2); // two more join
    defendersOf(1);
    run->typeBoss = typeBoss::Bazoka;
    untilStart();
    EXPECT_TRUE(bar->shown());
    // Read from the battle because the crowd's size now depends on who survived the first fight.
    // The boss's 300 differs from a defender's 100, so a figure left from the first siege would
    // show.
    EXPECT_EQ(text(bar->txtHpAlly), std::to_string(static_cast<int>(battle->saveHpAlly)));
    EXPECT_EQ(text(bar->txtHpEnemy), "300");
    EXPECT_EQ(text(bar->txtNameEnemy), "BOSS");
}

// Few strong defenders against many weaker members: the crowd's falls pull
// the bar back between the defenders' falls, which push it forward.
TEST_F(StrengthBar, SwingsBothWaysWhenBothSidesLoseMembers) {
    balance(100, 300, 50, 0, 300);
    crowdOf(10);
    defendersOf(2);
    untilStart();
    // Rises and falls are summed apart, since the net change alone would hide the falls. The bar
    // starts at 1000 / (1000 + 600) = 0.625; a member is worth 2 steps of drain and a defender 6.
    float last = share(), rose = 0, fell = 0;
    for (int i = 0; i < 400 && ticking(); ++i) {
        tick();
        const float now = share();
        rose += std::max(now - last, 0.0f);
        fell += std::max(last - now, 0.0f);
        last = now;
    }
    EXPECT_GT(rose, 0.1f);
    EXPECT_GT(fell, 0.02f);
    EXPECT_FLOAT_EQ(last, 1.0f) << "the crowd's larger pool wins";
}

// The first three numbers are the arguments of standing() in order; one is the full strength of a
// single member, or of the boss.
struct StandingCase {
    const char* name;
    float pool;
    int members;
    float one;
    float strength;
};

void PrintTo(const StandingCase& k, std::ostream* os) { *os << k.name; }

class StrengthBarStanding : public ::testing::TestWithParam<StandingCase> {};

TEST_P(StrengthBarStanding, IsTheMembersUpAtMostThePool) {
    const auto& k = GetParam();
    // The result is members * one, capped by the pool and never below zero: 8 * 100 = 800 under a
    // pool of 850, but 30 when one member is left with a pool of 30, and 0 for a pool of -30.
    EXPECT_FLOAT_EQ(siegeBar::standing(k.pool, k.members, k.one), k.strength);
}

INSTANTIATE_TEST_SUITE_P(Table, StrengthBarStanding,
                         ::testing::Values(StandingCase{"full", 1000, 10, 100, 1000},
                                           StandingCase{"aMemberWounded", 950, 10, 100, 950},
                                           StandingCase{"fewerUpThanThePoolHolds", 850, 8, 100, 800},
                                           StandingCase{"lastHoldsOnWithLittle", 30, 1, 100, 30},
                                           StandingCase{"bossIsItsPool", 240, 1, 300, 240},
                                           StandingCase{"noOneLeft", 200, 0, 100, 0},
                                           StandingCase{"spent", -30, 2, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The share is the first strength over the sum, 3 / (3 + 1) = 0.75. Two zeros would divide by
// zero, so that case has its own answer, the middle.
TEST(StrengthBarShare, IsTheCrowdsPartOfBothSidesStrength) {
    EXPECT_FLOAT_EQ(siegeBar::shareOf(3, 1), 0.75f);
    EXPECT_FLOAT_EQ(siegeBar::shareOf(0, 5), 0.0f);
    EXPECT_FLOAT_EQ(siegeBar::shareOf(0, 0), 0.5f) << "neither side has anyone up";
    EXPECT_FLOAT_EQ(siegeBar::shareOf(1e9f, 1e9f), 0.5f);
}

} // namespace
