/*
 * Turns a call from the shooting animation into either a bullet or a change of target. With an
 * active target, the shot takes a bullet of the shooter's side from the pool, places and aims it,
 * enables it and hands it the target. Without one no shot leaves, and the nearest owner up the
 * parent chain is asked to carry on its castle battle.
 */
#include "game/combat/eventShooting.h"

#include "game/combat/allyPlayer.h"
#include "game/combat/enemyCastle.h"
#include "game/combat/enemyManager.h"
#include "game/combat/straightBullet.h"
#include "game/combat/playerManager.h"
#include "game/core/poolManager.h"

void eventShooting::describe(engine::TypeBuilder<eventShooting>& t) {
    t.field("posTarget", &eventShooting::posTarget)
        .field("posFirstBullet", &eventShooting::posFirstBullet)
        .field("audioShooting", &eventShooting::audioShooting);
    t.op("shooting", &eventShooting::shooting);
}

bool eventShooting::shooterIsEnemy() const {
    for (const engine::GameObject* o = &gameObject(); o; o = o->parentObject())
        if (o->getComponent<enemyManager>() || o->getComponent<enemyCastle>()) return true;
    return false;
}

void eventShooting::shooting() {
    engine::GameObject* target = posTarget.get();
    if (!target || !target->activeInHierarchy()) {
        chooseNewTarget();
        return;
    }
    if (auto* sound = audioShooting.get()) sound->play();
    poolManager* pool = poolManager::Instance();
    if (!pool) return;
    const bool enemy = shooterIsEnemy();
    engine::GameObject* bullet = pool->getPoolObject(enemy ? PoolObjectType::BulletEnemy : PoolObjectType::BulletPlayer);
    if (!bullet) return;
    engine::GameObject* muzzle = posFirstBullet.get();
    const engine::Vec3 from = (muzzle ? muzzle : &gameObject())->transform().position();
    bullet->transform().setPosition(from);
    engine::Vec3 at = target->transform().position();
    // Looking at a point needs a direction, so a target right at the muzzle leaves the bullet's
    // rotation as it was.
    if (glm::length(at - from) > 1e-4f) bullet->transform().lookAt(at);
    bullet->setActive(true);
    // A reused bullet may still hold the target of an earlier flight, so it is set for each shot,
    // before step() reads it.
    if (auto* b = bullet->getComponent<straightBullet>()) b->target = target;
}

void eventShooting::chooseNewTarget() {
    // A roadside enemy's duel ends by its timer: it has nothing to choose.
    for (engine::GameObject* o = &gameObject(); o; o = o->parentObject()) {
        if (auto* p = o->getComponent<playerManager>()) return p->battleCastle();
        if (auto* a = o->getComponent<allyPlayer>()) return a->battleCastle();
        if (auto* e = o->getComponent<enemyCastle>()) return e->battleCastle();
        if (o->getComponent<enemyManager>()) return;
    }
}
