/*
 * Sets up a playable run scene for combat tests and offers helpers that add characters to it.
 * SetUp() builds the scene from the base class outwards: content directory, level, object pool,
 * then the player, with one frame at the end. The helpers rely on that state, so a derived fixture
 * has to call this SetUp() before its own work, as CastleFixture does.
 */
#pragma once
// The run scene with its pool and real character templates: the player in
// the crowd, allies and roadside enemies built from content.
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "game/PoolFixture.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/enemyManager.h"
#include "game/combat/eventShooting.h"
#include "game/combat/wallEnemy.h"
#include "game/siege/castleManager.h"

class CombatFixture : public RunFixture {
public:
    poolManager* pool = nullptr;
    // The run's own object. Allies and walls become its children, so the positions passed to the
    // helpers are local to it.
    engine::GameObject* levelRoot = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        // Must come before anything is instantiated, since the templates are found by path.
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        buildProfile();
        buildSound();
        buildCamera();
        buildLevel(0);
        levelRoot = &run->gameObject();
        carrier->gameObject().addComponent<engine::Rigidbody>()->isKinematic = true;
        pool = buildPool(w(), {{PoolObjectType::BulletPlayer, 4, "Prefabs/BulletPlayer"},
                               {PoolObjectType::BulletEnemy, 4, "Prefabs/BulletEnemy"},
                               {PoolObjectType::Blood, 4, "Prefabs/Blood"},
                               {PoolObjectType::BulletWitch, 2, "Prefabs/BulletWitch"},
                               {PoolObjectType::BulletArcher, 2, "Prefabs/BulletArcher"},
                               {PoolObjectType::BulletBossBazoka, 2, "Prefabs/BulletBossBazoka"},
                               {PoolObjectType::BulletBossGatling, 3, "Prefabs/BulletBossGatling"},
                               {PoolObjectType::BulletBoom, 2, "Prefabs/BulletBoom"}});
        player = content().instantiate("Prefabs/Player", &crowd->transform())->getComponent<playerManager>();
        frames(1);
        sounds();
    }

    engine::Content& content() { return w().system<engine::Content>(); }
    // The object of c must carry an Animator, because the result is dereferenced unchecked.
    engine::Animator& ani(engine::Component& c) { return *c.getComponent<engine::Animator>(); }

    allyPlayer* ally(engine::Vec3 at, const std::string& name = "ally") {
        auto* o = content().instantiate("Prefabs/Ally", &levelRoot->transform());
        o->setName(name);
        o->transform().setLocalPosition(at);
        return o->getComponent<allyPlayer>();
    }
    // A joined ally, already in the crowd.
    allyPlayer* joined(engine::Vec3 at) {
        auto* a = ally(at);
        // Calls the trigger handler directly with the player's collider, so no physics step or
        // real contact is needed.
        a->onTriggerEnter(*player->getComponent<engine::Collider>());
        return a;
    }
    // A wall on the right of the track at z; returns its enemy.
    enemyManager* enemyWall(float z) {
        auto* o = content().instantiate("Prefabs/EnemyWall", &levelRoot->transform());
        o->transform().setLocalPosition({4.3f, 0, z});
        // The enemy sits below the template's root, unlike the ally, whose component is on the
        // root itself.
        return o->getComponentInChildren<enemyManager>();
    }
    int inPool(PoolObjectType t) { return static_cast<int>(pool->getPoolByType(t)->pool.size()); }
    // Counts the active children of the blood container, whereas inPool() counts the entries in a
    // type's pool list.
    int liveBlood() {
        int n = 0;
        for (auto& ch : pool->getPoolByType(PoolObjectType::Blood)->contaier->transform().children())
            n += ch->activeSelf();
        return n;
    }
};
