/*
 * Checks guns and the bullets, arrows, rockets and spells they use. A gun takes a bullet from a
 * pool and sends it at posTarget, and the bullet goes back to its pool on arrival, on contact, or
 * when its target is gone. The tests therefore follow both single objects and the stock counts.
 * The mark helper makes plain targets and fire shoots the player's gun. Several tests depend on
 * exact times, given beside their waits.
 */
#include "game/CombatFixture.h"
#include "game/combat/enemyCastle.h"
#include "game/combat/eventBulletArrow.h"
#include "game/combat/eventBulletBazoka.h"
#include "game/combat/eventBulletPlayer.h"
#include "game/combat/eventBulletWitch.h"

namespace {

class Shooting : public CombatFixture {
public:
    engine::GameObject* mark(const std::string& name, engine::Vec3 at, const char* tag = "Untagged") {
        auto* o = w().createObject(name, &levelRoot->transform());
        o->setTag(tag);
        o->transform().setPosition(at);
        return o;
    }
    eventShooting& gun() { return *player->shooting->getComponent<eventShooting>(); }
    // Fires the player's gun and returns the bullet used. The pool hands out the last one in
    // stock, so it is noted before the shot; afterwards it is no longer in the list. With an empty
    // stock the result is null. If the gun refuses to shoot, the returned bullet is still in
    // stock, so it proves nothing about a shot.
    engine::GameObject* fire(engine::GameObject* target) {
        auto& stock = pool->getPoolByType(PoolObjectType::BulletPlayer)->pool;
        engine::GameObject* next = stock.empty() ? nullptr : stock.back().get();
        gun().posTarget = target;
        gun().shooting();
        return next;
    }
};

struct FlightCase {
    float speed;    // units per second
    float distance; // from the muzzle to the aim point, along the ground
};

class BulletFlight : public Shooting, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BulletFlight, NeverPassesItsAimPointAndGoesBackOnArrival) {
    const auto& c = GetParam();
    auto* target = mark("target", {0, 0, c.distance});
    auto* b = content().instantiate("Prefabs/BulletPlayer", &levelRoot->transform());
    auto* bullet = b->getComponent<eventBulletPlayer>();
    bullet->speed = c.speed;
    b->transform().setPosition({0, 1.5f, 0});
    b->setActive(true);
    bullet->target = target;
    // This bullet was instantiated directly and not drawn from the pool, so its return raises the
    // stock one above this count.
    const int before = inPool(PoolObjectType::BulletPlayer);
    float lastZ = 0;
    // The limit of 400 steps, 8 s of flight, only stops an endless loop. The longest row, 10 units
    // at speed 30, takes about 17 steps.
    for (int i = 0; i < 400 && bullet->isMove; ++i) {
        bullet->step(0.02f);
        const engine::Vec3 p = b->transform().position();
        EXPECT_LE(p.z, c.distance + 1e-5f) << "step " << i;
        EXPECT_GE(p.z, lastZ) << "it never turns back";
        EXPECT_FLOAT_EQ(p.y, 1.5f) << "it keeps the height it was fired at";
        lastZ = p.z;
    }
    EXPECT_FALSE(bullet->isMove);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(inPool(PoolObjectType::BulletPlayer), before + 1);
}

// With steps of 0.02 s, speed 30 covers 0.6 a step, so a distance of 0.3 ends inside the first
// step and 0.6 exactly at its end. Speed 600 covers 12 a step against a distance of 5, the worst
// overshoot if the move were not cut short.
INSTANTIATE_TEST_SUITE_P(Table, BulletFlight,
                         ::testing::Values(FlightCase{30, 10}, FlightCase{30, 0.3f}, FlightCase{600, 5},
                                           FlightCase{30, 0.6f} /* exactly one step */, FlightCase{7, 0.005f}));

TEST_F(Shooting, AShotLeavesTheMuzzleFacingItsTargetAndFollowsIt) {
    auto* target = mark("target", {3, 0, 12});
    auto* b = fire(target);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->activeSelf());
    const engine::Vec3 muzzle = player->transform().find("Body/ArmR/Gun/Muzzle")->position();
    EXPECT_NEAR(glm::length(b->transform().position() - muzzle), 0.0f, 1e-4f);
    const engine::Vec3 toTarget = glm::normalize(target->transform().position() - muzzle);
    // A dot product of 0.999 allows the bullet to point about 2.5 degrees off the line to its
    // target.
    EXPECT_GT(glm::dot(b->transform().forward(), toTarget), 0.999f);
    auto* bullet = b->getComponent<eventBulletPlayer>();
    EXPECT_EQ(bullet->target.get(), target);
    // The target moves after the shot, so an aim point fixed at firing time would stay at x = 3.
    target->transform().setPosition({-3, 0, 12});
    frames(2);
    EXPECT_FLOAT_EQ(bullet->posTaget.x, -3.0f) << "the aim point follows the target";
}

TEST_F(Shooting, ACrowdShotOnAnEnemyGoesBackAndSplashesAtItsFirstChild) {
    enemyManager* enemy = enemyWall(20);
    auto* b = fire(enemy->shooting.get());
    auto* bullet = b->getComponent<eventBulletPlayer>();
    bullet->onTriggerEnter(*player->capsule); // a friend: ignored
    EXPECT_TRUE(b->activeSelf());
    bullet->onTriggerEnter(*enemy->capsule);
    EXPECT_FALSE(b->activeSelf());
    ASSERT_EQ(liveBlood(), 1);
    engine::GameObject* blood = nullptr;
    // Blood objects stay under the pool's container while in use. One is live, so the single
    // active child is the splash.
    for (auto& ch : pool->getPoolByType(PoolObjectType::Blood)->contaier->transform().children())
        if (ch->activeSelf()) blood = ch.get();
    EXPECT_NEAR(glm::length(blood->transform().position() - enemy->transform().child(0)->position()), 0.0f, 1e-4f);
    // The splash is checked at 0.1 s and 0.2 s, on either side of its 0.15 s life.
    seconds(0.1);
    EXPECT_EQ(liveBlood(), 1);
    seconds(0.1);
    EXPECT_EQ(liveBlood(), 0) << "the splash goes back 0.15 s after it shows";
    EXPECT_EQ(inPool(PoolObjectType::Blood), 4);
}

TEST_F(Shooting, ABulletGoesBackWhenItsTargetOrItsShooterIsDestroyed) {
    auto* target = mark("target", {0, 0, 30});
    auto* a = fire(target);
    w().destroy(target);
    frames(2);
    EXPECT_FALSE(a->activeSelf());
    auto* other = mark("other", {0, 0, 6});
    auto* b = fire(other);
    // The shooter goes while the bullet is on its way, so the rest of the flight must not need it.
    // The aim point is 6 units away, near enough to be reached within the second.
    w().destroy(&player->gameObject());
    seconds(1);
    EXPECT_FALSE(b->activeSelf()) << "it reached its aim point without its shooter";
    EXPECT_EQ(inPool(PoolObjectType::BulletPlayer), 4);
}

TEST_F(Shooting, AGunWhoseTargetIsGoneFiresNothingAndItsCharacterChoosesAgain) {
    // The castle begins with an empty spawn holder, so the player has no defender to choose when
    // its gun finds its target gone.
    castleManager::instance = w().createObject("castle", &levelRoot->transform())->addComponent<castleManager>();
    auto* spawn = w().createObject("spawn", &castleManager::instance->transform());
    castleManager::instance->posSpawn = spawn;
    auto* target = mark("gone", {0, 0, 10});
    // The target still exists but is inactive, and the gun treats that as gone.
    target->setActive(false);
    player->aniPlayer->resetTrigger("resetState");
    fire(target);
    EXPECT_EQ(inPool(PoolObjectType::BulletPlayer), 4) << "no shot";
    EXPECT_TRUE(player->aniPlayer->getTrigger("resetState")) << "no defenders left: back to the default state";
    EXPECT_FALSE(player->aniPlayer->getTrigger("shoot"));

    // With a defender under the holder, the same choice now finds a target and sets the shoot
    // trigger.
    auto* defender = content().instantiate("Prefabs/Bosses/EnemyCastle", &spawn->transform());
    player->battleCastle();
    EXPECT_TRUE(player->aniPlayer->getTrigger("shoot"));
    EXPECT_EQ(gun().posTarget.get(), defender->getComponent<enemyCastle>()->shooting.get());
}

TEST_F(Shooting, AnEnemysGunFiresEnemyBullets) {
    enemyManager* enemy = enemyWall(20);
    auto* enemyGun = enemy->shooting->getComponent<eventShooting>();
    enemyGun->posTarget = player->shooting;
    enemyGun->shooting();
    EXPECT_EQ(inPool(PoolObjectType::BulletEnemy), 3);
    EXPECT_EQ(inPool(PoolObjectType::BulletPlayer), 4);
}

TEST_F(Shooting, TheShootingClipFiresOncePerLoopAsTheShotLeaves) {
    auto* target = mark("target", {0, 0, 100}); // far: no shot arrives during the test
    gun().posTarget = target;
    run->isBattle = true; // the run animation leaves the body alone
    player->aniPlayer->setTrigger("shoot");
    frames(1);
    ASSERT_TRUE(player->aniPlayer->isInState("Shoot"));
    // Counted only once the Shoot state is reached, so the window below holds two whole loops and
    // no lead-in.
    const int start = inPool(PoolObjectType::BulletPlayer);
    seconds(1.0); // two loops of 0.5 s
    const int used = start - inPool(PoolObjectType::BulletPlayer);
    EXPECT_EQ(used, 2);
    player->aniPlayer->setTrigger("resetState");
    seconds(1.0);
    EXPECT_EQ(start - inPool(PoolObjectType::BulletPlayer), 2) << "resetState stops the shooting";
}

// Arrows: a contact and the arrival both ask for a give-back; the first wins
// and the other must not pull the arrow out of its next flight.
TEST_F(Shooting, AnArrowGivenBackTwiceIsStockedOnceAndKeepsItsNextFlight) {
    auto* arrow = pool->getPoolObject(PoolObjectType::BulletArcher);
    arrow->setActive(true);            // lands at 0.7 s: give-back due at 1.2 s
    seconds(0.3);
    arrow->getComponent<eventBulletArrow>()->onTriggerEnter(*player->capsule); // due at 0.8 s
    // Now at 0.85 s, past the contact's give-back at 0.8 s but before the landing's at 1.2 s.
    seconds(0.55);
    EXPECT_FALSE(arrow->activeSelf()) << "the first give-back won";
    EXPECT_EQ(inPool(PoolObjectType::BulletArcher), 2);
    // The second flight must use the same object, or the late give-back of the first flight would
    // have nothing to disturb.
    auto* again = pool->getPoolObject(PoolObjectType::BulletArcher);
    ASSERT_EQ(again, arrow);
    again->setActive(true);
    seconds(0.45); // past 1.2 s: the first flight's landing must not take it back
    EXPECT_TRUE(again->activeSelf());
    // The second flight is now 1.3 s old, past its own give-back at 1.2 s, so the arrow is in
    // stock again, and only once.
    seconds(0.85);
    EXPECT_FALSE(again->activeSelf());
    EXPECT_EQ(inPool(PoolObjectType::BulletArcher), 2);
}

TEST_F(Shooting, ARocketsBlastIsOffUntilImpact) {
    run->isBattle = true;
    auto* r = pool->getPoolObject(PoolObjectType::BulletBossBazoka);
    auto* rocket = r->getComponent<eventBulletBazoka>();
    rocket->target = player->gameObject().ref();
    r->setActive(true);
    // For about 33 frames the rocket is told of a contact with the player in each one. While its
    // blast collider is off, these must draw no blood.
    for (double t = 0; t < 0.55; t += 1.0 / 60) {
        frames(1);
        EXPECT_FALSE(rocket->spCollider->enabled()) << "at " << t;
        rocket->onTriggerEnter(*player->capsule);
    }
    EXPECT_EQ(liveBlood(), 0) << "no blood before the blast";
    // At 0.75 s the rocket has come down within 3 units of the player along x and its blast is on.
    seconds(0.2);
    EXPECT_TRUE(rocket->spCollider->enabled());
    const engine::Vec3 p = player->transform().position();
    EXPECT_LE(std::abs(r->transform().position().x - p.x), 3.0f);
    EXPECT_NEAR(r->transform().position().y, p.y, 1e-3f);
    EXPECT_EQ(liveBlood(), 1) << "the blast touched the player";
    seconds(0.6);
    EXPECT_FALSE(r->activeSelf());
}

TEST_F(Shooting, RandomOffsetsStayInTheirIntegerRanges) {
    std::set<int> spellX, rocketX;
    const float px = player->transform().position().x;
    // With 120 even draws, missing one of four offsets has a chance near 0.75^120, so comparing
    // the whole set is stable. Each spell goes back before the next draw, so the stock never runs
    // out.
    for (int i = 0; i < 120; ++i) {
        auto* s = pool->getPoolObject(PoolObjectType::BulletWitch);
        s->setActive(true);
        spellX.insert(static_cast<int>(std::lround(s->transform().position().x - px)));
        pool->coolObject(s, PoolObjectType::BulletWitch);
    }
    // The set runs from -2 to 1: the lower bound can be drawn, the upper bound 2 cannot.
    EXPECT_EQ(spellX, (std::set<int>{-2, -1, 0, 1}));
    run->isBattle = true;
    for (int i = 0; i < 120; ++i) {
        auto* r = pool->getPoolObject(PoolObjectType::BulletBossBazoka);
        r->getComponent<eventBulletBazoka>()->target = player->gameObject().ref();
        r->setActive(true);
        // The rocket's x offset is read after its climb, about 0.22 s in at 60 frames a second,
        // and not straight after activation as with the spell.
        frames(13); // climbed
        rocketX.insert(static_cast<int>(std::lround(r->transform().position().x - px)));
        pool->coolObject(r, PoolObjectType::BulletBossBazoka);
    }
    EXPECT_EQ(rocketX, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

} // namespace
