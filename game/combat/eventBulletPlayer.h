#pragma once
#include "game/combat/straightBullet.h"

// The crowd's shot: hits characters tagged "EnemyChars".
class eventBulletPlayer : public straightBullet {
public:
    eventBulletPlayer() : straightBullet(PoolObjectType::BulletPlayer, "EnemyChars") {}
    static void describe(engine::TypeBuilder<eventBulletPlayer>& t) { t.template inherit<straightBullet>(); }
};
