/*
 * Checks the pooled battle between the crowd and the castle's defenders. Each side's hit points
 * are summed into one pool, each step drains the pools, and the bodies still standing are cut down
 * to what a pool can pay for. The tests set balance rows first, then the sizes of both sides, and
 * only then start the battle, because the pools are filled from these. From there they advance
 * step by step and read pools and head counts. Edge cases cover an empty side, hit points below
 * one, a level replaced in mid-battle and a bonus level without a battle.
 */
#include <string>

#include "game/run/eventHomVang.h"
#include "game/siege/SiegeFixture.h"

namespace {

using ::testing::ElementsAreArray;

class Battle : public SiegeFixture {};

// Head counts after a step. The comparison lets whole sequences be matched, and PrintTo, which
// GoogleTest finds by argument-dependent lookup, makes a mismatch readable.
struct Side {
    int crowd, defenders;
    bool operator==(const Side&) const = default;
};
void PrintTo(const Side& s, std::ostream* os) { *os << "{" << s.crowd << ", " << s.defenders << "}"; }

TEST_F(Battle, PoolsDrainEveryTenthOfASecondAndTheSurvivorsMatchWhatIsLeft) {
    // 10 members of 100 against 4 defenders of 100, 50 a step from each pool.
    balance(100, 100, 50);
    crowdOf(10);
    defendersOf(4);
    battle->startBattle();
    seconds(0.9);
    EXPECT_FALSE(ticking()) << "the formation walk (0 s here) plus one second comes first";
    seconds(0.1);
    ASSERT_TRUE(ticking());
    // Full pools before any step: 10 * 100 and 4 * 100.
    EXPECT_FLOAT_EQ(battle->allHpAlly, 1000);
    EXPECT_FLOAT_EQ(battle->allHpEnemy, 400);
    std::vector<float> allyPools, enemyPools;
    std::vector<Side> sides;
    // Ends when tick() sees neither pool change for its 30 frames, so the lists hold one entry for
    // each step that drained something.
    while (tick()) {
        allyPools.push_back(battle->allHpAlly);
        enemyPools.push_back(battle->allHpEnemy);
        sides.push_back({c(), e()});
    }
    EXPECT_THAT(allyPools, ElementsAreArray({950.f, 900.f, 850.f, 800.f, 750.f, 700.f, 650.f, 600.f}));
    EXPECT_THAT(enemyPools, ElementsAreArray({350.f, 300.f, 250.f, 200.f, 150.f, 100.f, 50.f, 50.f}))
        << "the defenders' step of the last tick does not run: the crowd's step ended the battle";
    // Survivors are the pool divided by one body's hit points, rounded down: 950 / 100 leaves 9
    // and 350 / 100 leaves 3. At 900 it is still 9, so a body falls every second step.
    EXPECT_THAT(sides, ElementsAreArray<Side>({{9, 3}, {9, 3}, {8, 2}, {8, 2}, {7, 1}, {7, 1}, {6, 0}, {6, 0}}))
        << "the last defender falls in tick 7: a pool of 50 is below one defender";
    EXPECT_EQ(wins, 1) << "the crowd's step of tick 8 finds no defender";
    EXPECT_FALSE(ticking());
    EXPECT_EQ(battle->countAllyDie, 0);
    EXPECT_EQ(battle->countEnemyDie, 0);
    // The crowd went from 10 to 6 and the defenders from 4 to 0, which makes 4 + 4 bodies.
    EXPECT_EQ(dead->transform().childCount(), 8u) << "4 members and 4 defenders went to the dead holder";
}

struct PoolCase {
    const char* name;
    int levelUpHP, levelUpHPEnemy, levelMinusHp;
    float hpOneAlly, hpOneEnemy;
    float firstAllyPool, firstEnemyPool; // after the first step
};

class BattlePools : public Battle, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(BattlePools, FollowTheBalanceFormulas) {
    const auto& p = GetParam();
    // The scene's values: a member of 100 (+10 % a level), a defender of 90
    // (+8 % a level), 10 a step (+ one whole 100 % a drain level).
    power->listInfoPower = {info{character::Player, 10, 100, 5, 10, 8, 6},
                            info{character::EnemyCastle, 9, 90, 4, 8, 8, 6}};
    power->hpMinusBase = 10;
    power->ratioHpMinus = 100;
    power->hpBoosMinusBase = 12;
    power->ratioBossHpMinus = 100;
    infoPlayer::levelUpHP = p.levelUpHP;
    infoPlayer::levelUpHPEnemy = p.levelUpHPEnemy;
    infoPlayer::levelMinusHp = p.levelMinusHp;
    crowdOf(5);
    defendersOf(3);
    begin();
    EXPECT_FLOAT_EQ(battle->hpOneAlly, p.hpOneAlly);
    EXPECT_FLOAT_EQ(battle->hpOneEnemy, p.hpOneEnemy);
    // saveHpBoss keeps the full defenders' pool, while the two pools checked below have already
    // paid for the first step.
    EXPECT_FLOAT_EQ(battle->saveHpBoss, p.hpOneEnemy * 3);
    EXPECT_FLOAT_EQ(battle->allHpAlly, p.firstAllyPool);
    EXPECT_FLOAT_EQ(battle->allHpEnemy, p.firstEnemyPool);
}

// Fresh: 5 * 100 - 10 = 490 and 3 * 90 - 10 = 260. Crowd level 3: 5 * 130 - 10 = 640. Castle level
// 5: 90 * 1.4 = 126, and 3 * 126 - 10 = 368. Drain level 2 raises the step to 10 + 2 * 10 = 30: 5
// * 120 - 30 = 570 and 3 * 104.4 - 30 = 283.2.
INSTANTIATE_TEST_SUITE_P(Table, BattlePools,
                         ::testing::Values(PoolCase{"fresh", 0, 0, 0, 100, 90, 490, 260},
                                           PoolCase{"upgraded crowd", 3, 0, 0, 130, 90, 640, 260},
                                           PoolCase{"stronger castle", 0, 5, 0, 100, 126, 490, 368},
                                           PoolCase{"second drain level", 2, 2, 2, 120, 104.4f, 570, 283.2f}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest does not accept spaces in the names of parameterized
                             // tests.
                             std::erase(n, ' ');
                             return n;
                         });

TEST_F(Battle, BothPoolsEmptyInOneTickIsALoss) {
    // The crowd is the player alone, so both pools hold 100 and a single step of 100 would empty
    // either one. The order of the two steps therefore decides the result.
    balance(100, 100, 100);
    defendersOf(1);
    begin();
    EXPECT_EQ(c(), 0) << "the crowd's step runs first and kills the crowd";
    EXPECT_EQ(e(), 1) << "the defenders' step then finds the crowd empty and stops";
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(ticking());
    frames(1);
    EXPECT_TRUE(run->isEnemyWin);
}

struct EmptyCase {
    const char* name;
    int crowd, defenders;
    int wins;
};

class BattleEmptySide : public Battle, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(BattleEmptySide, EndsTheBattleAtTheFirstTick) {
    const auto& k = GetParam();
    balance(100, 100, 10);
    crowdOf(k.crowd);
    // crowdOf only adds members next to the player and cannot produce an empty crowd, so the
    // player has to die first.
    if (k.crowd == 0) player->eventDied();
    defendersOf(k.defenders);
    begin();
    EXPECT_FALSE(ticking());
    EXPECT_EQ(wins, k.wins);
    EXPECT_EQ(c(), k.crowd);
    EXPECT_EQ(e(), k.defenders);
}

INSTANTIATE_TEST_SUITE_P(Table, BattleEmptySide,
                         ::testing::Values(EmptyCase{"noDefenders", 3, 0, 1}, EmptyCase{"noCrowd", 0, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Battle, HitPointsWithNoWholePartDivideByNothing) {
    // Members and defenders of 0.5: alive is 0 on both sides from the start.
    balance(0.5f, 0.5f, 1);
    crowdOf(4);
    defendersOf(2);
    begin();
    EXPECT_EQ(e(), 0) << "ordinary defenders below one whole hit point all fall at the first step";
    EXPECT_EQ(c(), 4) << "the crowd's pool (1 of 2) is not spent: it holds on";
    // The first step took the pools from 2 to 1 and from 1 to 0. The win comes one step after the
    // last defender falls, when the crowd's step finds the holder empty.
    tick();
    EXPECT_EQ(wins, 1);
    EXPECT_FALSE(ticking());
}

TEST_F(Battle, TheLastMembersHoldOnUntilThePoolIsEmpty) {
    // Two members of 100: a step of 150 leaves 50, below one member, yet above 0.
    balance(100, 1000, 150);
    crowdOf(2);
    defendersOf(5);
    begin();
    EXPECT_FLOAT_EQ(battle->allHpAlly, 50);
    EXPECT_EQ(c(), 2) << "alive is 0 but the pool is not empty: nobody dies";
    tick();
    EXPECT_EQ(c(), 0) << "the pool is spent: the last members fall together";
}

TEST_F(Battle, TheTickStopsWhenTheLevelIsRebuilt) {
    // A drain of 1 against pools of 300 keeps the battle far from its natural end, so only the
    // change of level can stop it.
    balance(100, 100, 1);
    crowdOf(3);
    defendersOf(3);
    begin();
    ASSERT_TRUE(ticking());
    // The next level: a fresh run controller, crowd and castle with its defenders.
    w().destroy(levelRoot);
    frames(1);
    buildLevel(4);
    auto* next = inactive("nextCastle", &run->gameObject());
    castleManager::instance = next->addComponent<castleManager>();
    // spawn is pointed at the new castle's holder, so that defendersOf() and e() work on the next
    // level from here on.
    spawn = w().createObject("nextSpawn", &next->transform());
    castleManager::instance->posSpawn = spawn;
    next->setActive(true);
    defendersOf(3);
    // Taken after the new level stands, so any later drain would show as a difference.
    const float pool = battle->allHpAlly;
    seconds(1);
    EXPECT_FALSE(ticking()) << "a battle of a level left behind stops";
    EXPECT_FLOAT_EQ(battle->allHpAlly, pool) << "and drains nothing of the next one";
    EXPECT_EQ(c(), 4);
    EXPECT_EQ(e(), 3);
}

TEST_F(Battle, NothingHappensOnABonusLevel) {
    auto* chest = w().createObject("chest", &levelRoot->transform());
    chest->addComponent<eventHomVang>();
    frames(1);
    balance(100, 100, 10);
    defendersOf(1);
    battle->startBattle();
    // Longer than the one-second lead before the first step, so a battle that had been scheduled
    // would be ticking by now.
    seconds(2);
    EXPECT_FALSE(battle->isInvoking("waitBattleAllyWithEnemy"));
    EXPECT_FALSE(ticking());
    EXPECT_FLOAT_EQ(battle->allHpAlly, 0);
}

} // namespace
