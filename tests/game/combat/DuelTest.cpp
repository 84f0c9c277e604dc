/*
 * Checks the duel that starts when a crowd member touches an enemy's wall trigger. The member
 * leaves the crowd at once, both sides move to their places, shoot at each other and fall. The
 * tests call onTriggerEnter themselves instead of running characters into the wall, then follow
 * the duel by time and read the run's crowd count and outcome.
 */
#include "game/CombatFixture.h"

namespace {

class Duel : public CombatFixture {};

TEST_F(Duel, AWallDrawsOneMemberOutAndBothFallAfterTheExchange) {
    auto* a = joined({1, 0, 0});
    enemyManager* enemy = enemyWall(20);
    auto* trigger = enemy->getComponentInChildren<wallEnemy>();
    const engine::Vec3 start = enemy->transform().position();
    trigger->onTriggerEnter(*a->capsule);
    trigger->onTriggerEnter(*player->capsule); // the same step: the trigger has gone
    EXPECT_FALSE(trigger->gameObject().activeSelf());
    EXPECT_FALSE(a->capsule->enabled());
    EXPECT_TRUE(a->isDied);
    EXPECT_FALSE(player->isDied) << "one member per enemy";
    EXPECT_EQ(a->transform().parent(), &dead->transform());
    EXPECT_EQ(run->crowdCount(), 1);
    // Checkpoints of the duel: both in place at 1.05 s, both dying at 2.05 s, both hidden at 3.15
    // s.
    seconds(1.05);
    const engine::Vec3 end = enemy->transform().position();
    // The enemy comes forward along -z by distanceMove, and the member stops distanceWithEnemy in
    // front of that end point, in line with the enemy's x.
    EXPECT_NEAR(end.z, start.z - enemy->distanceMove, 1e-3f);
    EXPECT_NEAR(a->transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(a->transform().position().z, end.z - a->distanceWithEnemy, 1e-3f);
    EXPECT_TRUE(a->capsule->enabled() && a->capsule->isTrigger) << "bullets can find it now";
    EXPECT_EQ(enemy->getComponentInChildren<eventShooting>()->posTarget.get(), a->shooting.get());
    EXPECT_EQ(a->shooting->getComponent<eventShooting>()->posTarget.get(), enemy->shooting.get());
    EXPECT_FALSE(ani(*a).getBool("died"));
    seconds(1.0);
    EXPECT_TRUE(ani(*a).getBool("died"));
    EXPECT_TRUE(ani(*enemy).getBool("died"));
    seconds(1.1);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_EQ(run->crowdCount(), 1);
    EXPECT_FALSE(run->isEnemyWin);
}

TEST_F(Duel, TheLastMemberDrawnOutLosesTheRunWhileTheDuelStillPlays) {
    enemyManager* enemy = enemyWall(20);
    ASSERT_EQ(run->crowdCount(), 1);
    enemy->getComponentInChildren<wallEnemy>()->onTriggerEnter(*player->capsule);
    EXPECT_EQ(run->crowdCount(), 0);
    // The crowd count falls inside the contact call, but the loss is read one frame later.
    frames(1);
    EXPECT_TRUE(run->isEnemyWin);
    EXPECT_FALSE(ani(*player).getBool("died")) << "the duel is still on";
}

TEST_F(Duel, OnlyCrowdMembersSetTheWallOff) {
    enemyManager* enemy = enemyWall(20);
    // This ally is placed near the wall but has not joined the crowd, so its contact must change
    // nothing.
    auto* waiting = ally({4, 0, 17});
    enemy->getComponentInChildren<wallEnemy>()->onTriggerEnter(*waiting->capsule);
    EXPECT_TRUE(enemy->getComponentInChildren<wallEnemy>(true)->gameObject().activeSelf());
    EXPECT_FALSE(waiting->isDied);
}

} // namespace
