#pragma once
#include "game/combat/bossProjectile.h"

// The Archer boss's arrow: drops from 30 straight down onto a random crowd
// member and lies there half a second.
class eventBulletArrow : public bossProjectile {
public:
    eventBulletArrow() : bossProjectile(PoolObjectType::BulletArcher) {}
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventBulletArrow>&) {}
};
