#pragma once
#include "game/combat/straightBullet.h"

// An enemy's shot: hits crowd members (tag "Player").
class eventBulletEnemy : public straightBullet {
public:
    eventBulletEnemy() : straightBullet(PoolObjectType::BulletEnemy, "Player") {}
    static void describe(engine::TypeBuilder<eventBulletEnemy>& t) { t.template inherit<straightBullet>(); }
};
