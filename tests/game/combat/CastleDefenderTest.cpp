/*
 * Checks how castle defenders join the castle's dance, choose a crowd member to aim at, walk to a
 * battle slot and die. Each test builds a castle with a chosen number of defenders, calls a
 * defender's methods directly, and reads the results from its animator, its gun's posTarget and
 * the stock of bullets. What a method does at once is checked straight after the call, and what
 * takes time is checked after seconds has moved the world on.
 */
#include "game/CastleFixture.h"

namespace {

class CastleDefender : public CastleFixture {
public:
    eventShooting& gunOf(enemyCastle* e) { return *e->shooting->getComponent<eventShooting>(); }
};

TEST_F(CastleDefender, TheCastleSpawnsDefendersThatJoinItsDance) {
    buildCastle(typeBoss::Enemy, 3);
    ASSERT_EQ(spawn->transform().childCount(), 3u);
    EXPECT_EQ(castle->actionEnemyDance.size(), 3u) << "each defender adds its dance when it becomes active";
    EXPECT_TRUE(member(0)->compareTag("EnemyChars"));
    castle->actionEnemyDance.invoke();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(ani(*defender(i)).getBool("dance"));
        EXPECT_NEAR(member(i)->transform().localEulerAngles().y, 180.0f, 1e-3f);
    }
}

TEST_F(CastleDefender, WithAnEmptyCrowdItNeitherShootsNorChangesAim) {
    buildCastle(typeBoss::Enemy, 1);
    enemyCastle* e = defender(0);
    auto* before = w().createObject("oldTarget");
    gunOf(e).posTarget = before;
    // Moving the player under dead empties the crowd without running its death, so battleCastle
    // meets a crowd with no children.
    player->transform().setParent(&dead->transform());
    ASSERT_EQ(crowd->transform().childCount(), 0u);
    // Clears a trigger that may still be set from the build, so the check below sees only what
    // battleCastle does.
    ani(*e).resetTrigger("shoot");
    e->battleCastle();
    EXPECT_FALSE(ani(*e).getTrigger("shoot"));
    EXPECT_EQ(gunOf(e).posTarget.get(), before);
}

TEST_F(CastleDefender, ItAimsAtTheShootingObjectOfTheCrowdMemberItDrew) {
    growCrowd(3);
    buildCastle(typeBoss::Enemy, 1);
    enemyCastle* e = defender(0);
    std::set<engine::GameObject*> aimedAt;
    // Four members share the draws. If the draws are even, one given member is missed 40 times
    // with a chance of 0.75^40, about 0.00001.
    for (int k = 0; k < 40; ++k) {
        ani(*e).resetTrigger("shoot");
        e->battleCastle();
        ASSERT_TRUE(ani(*e).getTrigger("shoot"));
        // indexEnemy is the drawn member's child index under crowd. The player carries a
        // playerManager and the others an allyPlayer, so the expected shooting object comes from a
        // different component in each case.
        engine::GameObject& drawn = crowd->transform().child(static_cast<size_t>(e->indexEnemy))->gameObject();
        engine::GameObject* expected = drawn.getComponent<playerManager>() ? player->shooting.get()
                                                                            : drawn.getComponent<allyPlayer>()->shooting.get();
        ASSERT_EQ(gunOf(e).posTarget.get(), expected) << "draw " << k;
        aimedAt.insert(expected);
    }
    EXPECT_EQ(aimedAt.size(), 4u) << "every member gets drawn";
}

TEST_F(CastleDefender, ItWalksToItsWorldSlotAndOpensFireThroughItsShootingClip) {
    buildCastle(typeBoss::Enemy, 1);
    enemyCastle* e = defender(0);
    const int stock = inPool(PoolObjectType::BulletEnemy);
    const engine::Vec3 slot(3, 0, 44); // world: the castle sits at z = 50
    e->moveSetUpBattle(slot);
    EXPECT_FLOAT_EQ(ani(*e).getFloat("Speed"), 1.0f);
    seconds(0.5);
    // The walk starts at (-2, 0, 50), about 7.8 from the slot: 5 along x and 6 along z.
    EXPECT_LT(glm::length(member(0)->transform().position() - slot), glm::length(slot - engine::Vec3(-2, 0, 50)));
    // This brings the walk to 1.05 s, by which time the defender stands in its slot, has stopped
    // its run animation and has a target.
    seconds(0.55);
    EXPECT_LT(glm::length(member(0)->transform().position() - slot), 1e-3f);
    EXPECT_FLOAT_EQ(ani(*e).getFloat("Speed"), -1.0f);
    EXPECT_EQ(gunOf(e).posTarget.get(), player->shooting.get());
    seconds(0.6);
    EXPECT_LT(inPool(PoolObjectType::BulletEnemy), stock) << "the clip's event fires an enemy bullet";
}

TEST_F(CastleDefender, ItsDeathLeavesTheHolderAtOnceAndHidesItASecondLater) {
    buildCastle(typeBoss::Enemy, 2);
    enemyCastle* first = defender(0);
    enemyCastle* second = defender(1);
    first->eventDied();
    EXPECT_EQ(spawn->transform().childCount(), 1u);
    EXPECT_EQ(first->transform().parent(), &dead->transform());
    EXPECT_FALSE(first->capsule->enabled());
    EXPECT_TRUE(ani(*first).getBool("died"));

    // One defender is left under the holder, so the player's draw can only give second.
    player->battleCastle();
    EXPECT_EQ(player->shooting->getComponent<eventShooting>()->posTarget.get(), second->shooting.get())
        << "the crowd no longer sees the dead defender";

    // The two waits bracket the one-second delay: still active at 0.95 s, hidden at 1.05 s.
    seconds(0.95);
    EXPECT_TRUE(first->gameObject().activeSelf());
    seconds(0.1);
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(CastleDefender, ACrowdGunWhoseDefenderIsGoneChoosesAnother) {
    buildCastle(typeBoss::Enemy, 2);
    enemyCastle* gone = defender(0);
    enemyCastle* left = defender(1);
    auto& gun = *player->shooting->getComponent<eventShooting>();
    // The target is set by hand, so the gun still holds this defender after it has died and gone
    // inactive.
    gun.posTarget = gone->shooting;
    gone->eventDied();
    seconds(1.05);
    const int stock = inPool(PoolObjectType::BulletPlayer);
    gun.shooting();
    EXPECT_EQ(inPool(PoolObjectType::BulletPlayer), stock) << "no shot at a hidden defender";
    EXPECT_EQ(gun.posTarget.get(), left->shooting.get()) << "the one left";
}

} // namespace
