/*
 * Drives castle bosses through their life: starting hit points, the walk to a slot, attacks,
 * aiming, the victory dance and the death reward. A test adds stat rows if it needs them, then
 * calls buildCastle, which fills a one-row table and runs the frame in which the castle spawns its
 * bosses; boss(), bossAni() and launcher() then reach the first one. Tests that loop over kinds
 * destroy the castle and run a frame before building the next, since the fixture's castle and
 * spawn pointers are reused. Launches are followed through the pool's stock or the projectile
 * expected to leave it.
 */
#include "engine/store/KeyValueStore.h"
#include "game/CastleFixture.h"
#include "game/combat/eventBulletBazoka.h"
#include "game/core/Profile.h"

namespace {

struct KindCase {
    typeBoss kind;
    character row;
    // Points at the static upgrade level of this kind, so a test can set it before the boss
    // starts.
    int* level;
    const char* idle; // trigger fired at the start, or null
    const char* run;
    const char* shoot;
    const char* dance;
    PoolObjectType projectile;
};

const KindCase kKinds[] = {
    {typeBoss::Bazoka, character::BossBazoka, &infoBoss::levelUpHPBossBazoka, "idelBazoka", "runBazoka", "shootBazoka",
     "danceBazoka", PoolObjectType::BulletBossBazoka},
    {typeBoss::Gatling, character::BossGatling, &infoBoss::levelUpHPBossGatling, "idelGatling", "runGatling",
     "shootGatling", "danceGatling", PoolObjectType::BulletBossGatling},
    {typeBoss::Boom, character::BossBoom, &infoBoss::levelUpHPBossBoom, nullptr, "runBoom", "shootBoom", "danceBoom",
     PoolObjectType::BulletBoom},
    {typeBoss::Witch, character::BossWitch, &infoBoss::levelUpHPBossWitch, nullptr, "runWitch", "shootWitch",
     "danceWitch", PoolObjectType::BulletWitch},
    {typeBoss::Archer, character::BossArcher, &infoBoss::levelUpHPBossArcher, nullptr, "runArcher", "shootArcher",
     "danceArcher", PoolObjectType::BulletArcher},
};

class Boss : public CastleFixture {
public:
    int stockOf(PoolObjectType t) { return inPool(t); }
    // Appends a row without replacing an older one for the same character, so loops clear the list
    // first. The rate is a percentage of the base per level.
    void statRow(character c, float hpBase, float rate) {
        info row;
        row.typeCharacter = c;
        row.hpBase = hpBase;
        row.rateLevelUpHp = rate;
        power->listInfoPower.push_back(row);
    }
    // Like launcher(), this looks up the first spawned member on each call, so it needs a built
    // castle and follows a rebuilt one.
    engine::Animator& bossAni() { return *boss()->aniBoss; }
    eventShootingBoss& launcher() { return *member(0)->getComponent<eventShootingBoss>(); }
    // Moves the members to the dead holder instead of destroying them. Taking child 0 each time
    // works because reparenting shortens the list. The player goes too, so a test that needs a
    // crowd afterwards must put somebody back.
    void emptyCrowd() {
        while (crowd->transform().childCount() > 0) crowd->transform().child(0)->setParent(&dead->transform());
        ASSERT_EQ(crowd->transform().childCount(), 0u);
    }
};

TEST(BossHpText, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        float hp;
        const char* shown;
    } cases[] = {{120.5f, "120"}, {121.5f, "122"}, {120.49f, "120"}, {120.51f, "121"}, {0.5f, "0"},
                 {0.0f, "0"},     {-0.4f, "0"},    {1000.0f, "1000"}, {2500000.0f, "2500000"}};
    // Besides the ties, this pins that -0.4 shows as "0" with no minus sign and that 2500000 is
    // written out in full, without an exponent.
    for (const auto& c : cases) EXPECT_EQ(bossManager::hpText(c.hp), c.shown) << c.hp;
}

TEST_F(Boss, EachKindStartsWithItsHitPointsShownAndOnlyItsOwnIdleTrigger) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(engine::enumName(kTypeBossNames, k.kind));
        power->listInfoPower.clear();
        statRow(character::EnemyCastle, 1, 0); // a row of another kind must not be read
        statRow(k.row, 200, 12.5f);
        *k.level = 3;
        buildCastle(k.kind, 1);
        ASSERT_EQ(spawn->transform().childCount(), 1u);
        bossManager* b = boss();
        EXPECT_EQ(bossManager::instance.get(), b);
        EXPECT_FLOAT_EQ(b->rateHp, 12.5f);
        EXPECT_FLOAT_EQ(b->hp, 275.0f); // 200 + 200 x 0.125 x 3
        EXPECT_EQ(b->txtHp->text, "275");
        EXPECT_EQ(b->kind(), k.kind);
        // The animator has used the start's trigger by now: start once more and look before it runs.
        b->start();
        for (const KindCase& other : kKinds)
            if (other.idle) {
                // Comparing addresses makes the expectation true only for the kind's own row. For
                // Boom, Witch and Archer, which have no idle trigger, it requires that neither of
                // the other two is set.
                EXPECT_EQ(bossAni().getTrigger(other.idle), &other == &k) << other.idle;
            }
        *k.level = 0;
        w().destroy(&castle->gameObject());
        frames(1);
    }
}

TEST_F(Boss, TheStartingValueIsSinglePrecisionAndRoundedForTheBar) {
    const struct {
        float hpBase;
        float rate;
        int level;
        const char* shown;
    } cases[] = {{241, 0.2074689f, 1, "242"}, {100, 20.5f, 1, "120"}, {100, 21.5f, 1, "122"}, {150, 10, 0, "150"}};
    for (const auto& c : cases) {
        power->listInfoPower.clear();
        statRow(character::BossArcher, c.hpBase, c.rate);
        infoBoss::levelUpHPBossArcher = c.level;
        buildCastle(typeBoss::Archer, 1);
        // Computed in float and in this order of operations because the next check is exact
        // equality. For example, 100 + 100 x (20.5 / 100) x 1 gives 120.5, which the bar shows as
        // 120.
        const float expected = c.hpBase + c.hpBase * (c.rate / 100.0f) * static_cast<float>(c.level);
        EXPECT_EQ(boss()->hp, expected);
        EXPECT_EQ(boss()->txtHp->text, c.shown) << c.hpBase << " " << c.rate;
        w().destroy(&castle->gameObject());
        frames(1);
    }
}

TEST_F(Boss, ARowOfOrdinaryDefendersLeavesABossTemplatesDisplayAlone) {
    // A boss template placed in a castle whose row has no boss (hand-built content).
    statRow(character::BossBazoka, 500, 10);
    table->data = {{1, typeBoss::Enemy}};
    auto* b = content().instantiate("Prefabs/Bosses/BossBazoka", &levelRoot->transform());
    // Written before the first frame, so a start that filled in the display would overwrite it and
    // be noticed.
    b->getComponent<bossManager>()->txtHp->text = "keep";
    frames(1);
    EXPECT_EQ(b->getComponent<bossManager>()->hp, 0.0f);
    EXPECT_EQ(b->getComponent<bossManager>()->txtHp->text, "keep");
}

TEST_F(Boss, EachKindWalksToItsSlotThenAttacksThroughItsClip) {
    // Gives the attacks somebody to aim at; with an empty crowd no projectile would leave the
    // pool.
    growCrowd(2);
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(engine::enumName(kTypeBossNames, k.kind));
        buildCastle(k.kind, 1);
        bossManager* b = boss();
        const engine::Vec3 slot(1, 0, 43);
        b->moveSetUpBattle(slot);
        frames(1);
        EXPECT_TRUE(bossAni().isInState("Run"));
        // The casting effect is optional, so its state is checked only on a boss that has one.
        if (b->fxWitch.get()) {
            EXPECT_FALSE(b->fxWitch->activeSelf());
        }
        // With the frame above this makes 61 steps, just over the 1 s the fixture sets as
        // timeSetUpBattle.
        seconds(1.0);
        EXPECT_LT(glm::length(b->transform().position() - slot), 1e-3f);
        EXPECT_TRUE(bossAni().isInState("Shoot"));
        if (k.kind == typeBoss::Witch) {
            EXPECT_TRUE(b->fxWitch->activeSelf()) << "the Witch's casting shows";
        }
        // Read only after the boss has arrived. The check below asks for fewer, not for an exact
        // number, because the clips may launch different amounts in that time.
        const int before = stockOf(k.projectile);
        seconds(1.7); // at least one loop of every attack clip
        EXPECT_LT(stockOf(k.projectile), before) << "the clip's events launch the kind's projectile";
        w().destroy(&castle->gameObject());
        frames(1);
    }
}

TEST_F(Boss, TheVictoryDanceFiresOnceHoweverLongTheCrowdHasLost) {
    buildCastle(typeBoss::Boom, 1);
    bossManager* b = boss();
    // Called directly, not through a frame, so the animator does not run and use up the trigger
    // before it is inspected.
    b->update();
    EXPECT_FALSE(bossAni().getTrigger("danceBoom")) << "no dance while the crowd stands";
    run->isEnemyWin = true;
    b->update();
    EXPECT_TRUE(b->isWin);
    EXPECT_TRUE(bossAni().getTrigger("danceBoom"));
    // Clears the trigger by hand, so that a second firing by the updates below would show.
    bossAni().resetTrigger("danceBoom");
    b->update();
    b->update();
    EXPECT_FALSE(bossAni().getTrigger("danceBoom"));
    frames(2);
    EXPECT_FALSE(bossAni().isInState("Dance")) << "the trigger was used up above; nothing fired it again";
}

TEST_F(Boss, ItsDeathGrantsTheBuildItemsOnceTwoSecondsLaterAndDropsTheItem) {
    buildDeathRewards(2);
    profile::set(infoPlayer::countItemBuild, 5);
    buildCastle(typeBoss::Gatling, 1);
    bossManager* b = boss();
    // Moves the boss away from where it spawned, so the drop's position can only match if it is
    // taken from the boss.
    b->transform().setPosition({4, 0, 47});
    b->eventDied();
    b->eventDied(); // a second call from anywhere must not pay twice
    EXPECT_EQ(spawn->transform().childCount(), 0u) << "out of the holder at once";
    EXPECT_EQ(b->transform().parent(), &dead->transform());
    ASSERT_TRUE(b->canvasBoss);
    EXPECT_FALSE(b->canvasBoss->gameObject().activeInHierarchy()) << "no hit-point tag over the body";
    frames(1);
    EXPECT_TRUE(b->aniBoss->isInState("Die"));
    // With the frame above, 115 steps or about 1.92 s have passed, just short of the 2 s delay;
    // the later 0.15 s adds 9 steps and reaches about 2.07 s.
    seconds(1.9);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(infoPlayer::countItemBuild, 5);
    EXPECT_FALSE(itemDrop->activeSelf());
    seconds(0.15);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(infoPlayer::countItemBuild, 7);
    // The new total must reach the saved store as well as the static value: 5 + 2 = 7.
    EXPECT_EQ(store->getInt("countItemBuild"), 7);
    ASSERT_TRUE(itemDrop->activeSelf());
    EXPECT_LT(glm::length(itemDrop->transform().position() - engine::Vec3(4, 0, 47)), 1e-4f) << "dropped at the boss";
    EXPECT_EQ(itemCounter->text, "7");
    frames(1);
    EXPECT_TRUE(itemDrop->getComponent<engine::Animator>()->isInState("Run"));
    // Long enough to cover the drop's 3 s and to expose a late second payment from the repeated
    // eventDied call.
    seconds(5.0);
    EXPECT_EQ(infoPlayer::countItemBuild, 7) << "granted once";
    EXPECT_FALSE(itemDrop->activeSelf()) << "the drop hides 3 s after it shows";
}

TEST_F(Boss, TheDropHidesThreeSecondsAfterEachShowing) {
    buildDeathRewards(1);
    itemDrop->setActive(true);
    seconds(2.0);
    itemDrop->setActive(false);
    itemDrop->setActive(true); // shown again: a fresh 3 s
    // Now 4 s after the first showing: a timer left over from it would have hidden the drop at 3
    // s. The 1.05 s below takes the second showing just past its own 3 s.
    seconds(2.0);
    EXPECT_TRUE(itemDrop->activeSelf());
    seconds(1.05);
    EXPECT_FALSE(itemDrop->activeSelf());
}

TEST_F(Boss, WithAnEmptyCrowdNoLaunchTakesFromThePool) {
    const struct {
        typeBoss kind;
        PoolObjectType projectile;
        void (*launch)(eventShootingBoss&);
    } cases[] = {
        {typeBoss::Bazoka, PoolObjectType::BulletBossBazoka, [](eventShootingBoss& s) { s.shootingBazoka(); }},
        {typeBoss::Gatling, PoolObjectType::BulletBossGatling, [](eventShootingBoss& s) { s.shootingBoss(); }},
        {typeBoss::Boom, PoolObjectType::BulletBoom, [](eventShootingBoss& s) { s.shootingBossBoom(1); }},
        {typeBoss::Witch, PoolObjectType::BulletWitch, [](eventShootingBoss& s) { s.eventShootingWitch(); }},
        {typeBoss::Archer, PoolObjectType::BulletArcher, [](eventShootingBoss& s) { s.eventShootingArcher(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::enumName(kTypeBossNames, c.kind));
        buildCastle(c.kind, 1);
        run->isBattle = true;
        const int stock = stockOf(c.projectile);
        c.launch(launcher());
        // The control: the player alone is crowd enough for a launch, so the unchanged stock
        // further down is due to the empty crowd.
        EXPECT_EQ(stockOf(c.projectile), stock - 1) << "with a crowd, one projectile leaves";
        emptyCrowd();
        // Discards the sounds of the first launch, so the check below sees only those of the
        // second.
        sounds();
        c.launch(launcher());
        EXPECT_EQ(stockOf(c.projectile), stock - 1) << "without one, none";
        EXPECT_TRUE(sounds().empty());
        // emptyCrowd moved the player to the dead holder; without this the next kind's first
        // launch would have no target.
        player->transform().setParent(&crowd->transform());
        w().destroy(&castle->gameObject());
        frames(1);
    }
}

TEST_F(Boss, TheBoomBossThrowsFromTheHandItNames) {
    buildCastle(typeBoss::Boom, 1);
    run->isBattle = true;
    eventShootingBoss& s = launcher();
    engine::GameObject* right = s.posFirstBullet.get();
    engine::GameObject* left = s.posFirstBullet1.get();
    ASSERT_TRUE(right && left && right != left);
    auto& stock = pool->getPoolByType(PoolObjectType::BulletBoom)->pool;
    const struct {
        int hand;
        engine::GameObject* from; // null: where the bomb last was
        bool rightShown, leftShown;
    } cases[] = {{2, right, false, true}, {1, left, true, false}, {2, right, false, true}, {7, nullptr, false, true}};
    // Hand 2 throws from posFirstBullet and hides it while the other shows; hand 1 does the
    // reverse. An unknown hand such as 7 still launches, but from the bomb's last position, with
    // the hands shown as the throw before it left them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        // The last entry in the stock is the one expected to leave next, so it is picked up before
        // the launch; the activeSelf check confirms the guess.
        engine::GameObject* bomb = stock.back().get();
        const engine::Vec3 last = bomb->transform().position();
        const engine::Vec3 expected = c.from ? c.from->transform().position() : last;
        s.shootingBossBoom(c.hand);
        ASSERT_TRUE(bomb->activeSelf());
        EXPECT_LT(glm::length(bomb->transform().position() - expected), 1e-4f) << "its flight starts there";
        EXPECT_EQ(right->activeSelf(), c.rightShown);
        EXPECT_EQ(left->activeSelf(), c.leftShown);
        // Puts the bomb back so that the next pass finds it in the stock again.
        pool->coolObject(bomb, PoolObjectType::BulletBoom);
    }
}

TEST_F(Boss, TheBoomClipThrowsWithOneHandThenTheOther) {
    buildCastle(typeBoss::Boom, 1);
    run->isBattle = true;
    eventShootingBoss& s = launcher();
    bossAni().setTrigger("shootBoom");
    frames(1);
    ASSERT_TRUE(bossAni().isInState("Shoot"));
    // About 0.62 s into the clip, after the first throw and before the second, so the hands show
    // the result of exactly one throw. The later 0.7 s brings it to about 1.32 s, past the second.
    seconds(0.6); // the clip's first throw is at 0.4 s
    EXPECT_FALSE(s.posFirstBullet->activeSelf());
    EXPECT_TRUE(s.posFirstBullet1->activeSelf());
    seconds(0.7); // the second at 1.2 s
    EXPECT_TRUE(s.posFirstBullet->activeSelf());
    EXPECT_FALSE(s.posFirstBullet1->activeSelf());
}

TEST_F(Boss, TheRocketGoesForTheFirstMembersGun) {
    growCrowd(2);
    buildCastle(typeBoss::Bazoka, 1);
    run->isBattle = true;
    engine::GameObject* rocket = pool->getPoolByType(PoolObjectType::BulletBossBazoka)->pool.back().get();
    launcher().shootingBazoka();
    ASSERT_TRUE(rocket->activeSelf());
    engine::GameObject& first = crowd->transform().child(0)->gameObject();
    ASSERT_NE(&first, &player->gameObject()) << "joined allies go to the front";
    // The rocket aims at the member's shooting object, not at the member's root.
    EXPECT_EQ(rocket->getComponent<eventBulletBazoka>()->target.get(), first.getComponent<allyPlayer>()->shooting.get());
}

TEST_F(Boss, TheGatlingBulletTakesTheMuzzlesHeadingOnly) {
    buildCastle(typeBoss::Gatling, 1);
    eventShootingBoss& s = launcher();
    // Tilts the muzzle on all three axes, so the level-flight check fails if pitch is carried over
    // to the bullet.
    s.posFirstBullet->transform().setRotation(engine::quatFromEuler({25, 40, 10}));
    engine::GameObject* bullet = pool->getPoolByType(PoolObjectType::BulletBossGatling)->pool.back().get();
    sounds();
    s.shootingBoss();
    ASSERT_TRUE(bullet->activeSelf());
    const engine::Vec3 fwd = bullet->transform().forward();
    EXPECT_NEAR(fwd.y, 0.0f, 1e-5f) << "level flight";
    const engine::Vec3 muzzleFwd = s.posFirstBullet->transform().forward();
    // Both directions are flattened before comparing, so only heading counts. A dot product above
    // 0.95 allows roughly 18 degrees of difference.
    EXPECT_GT(glm::dot(glm::normalize(engine::Vec3(fwd.x, 0, fwd.z)),
                       glm::normalize(engine::Vec3(muzzleFwd.x, 0, muzzleFwd.z))), 0.95f);
    EXPECT_LT(glm::length(bullet->transform().position() - s.posFirstBullet->transform().position()), 1e-4f);
    EXPECT_THAT(sounds(), ::testing::ElementsAre("audioShootingBoss/audioClipShootingBossGatling/play"));
}

TEST_F(Boss, TheCrowdAimsAtTheBossOnABossLevel) {
    growCrowd(1);
    buildCastle(typeBoss::Witch, 2); // two copies: the crowd aims at the first
    auto& gun = *player->shooting->getComponent<eventShooting>();
    player->battleCastle();
    // Together with the next check this shows that the gun does not aim through
    // bossManager::instance, which by then names the second copy.
    EXPECT_EQ(gun.posTarget.get(), boss()->shooting.get());
    EXPECT_EQ(bossManager::instance.get(), member(1)->getComponent<bossManager>()) << "the copy started last";
}

} // namespace
