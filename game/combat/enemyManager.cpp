/*
 * Steps a roadside enemy out by a tween and, when the crowd's duel calls eventDied, plays its
 * death and hides it a second later.
 */
#include "game/combat/enemyManager.h"

#include "engine/tween/Tween.h"
#include "game/run/GameManager.h"

void enemyManager::describe(engine::TypeBuilder<enemyManager>& t) {
    t.field("distanceMove", &enemyManager::distanceMove)
        .field("capsule", &enemyManager::capsule)
        .field("aniEnemy", &enemyManager::aniEnemy)
        .field("shooting", &enemyManager::shooting);
    t.op("eventDied", &enemyManager::eventDied);
}

float enemyManager::moveZ() {
    if (auto* ani = aniEnemy.get()) ani->setFloat("Speed", 1.0f);
    engine::Ref<engine::Animator> anim = aniEnemy;
    // With local z at 10 and distanceMove 3 the enemy ends at 7. The length is returned at once,
    // while the step is still running, so a character walking up can allow for the enemy's final
    // place.
    engine::Tween::localMoveZ(transform(), transform().localPosition().z - distanceMove, 1.0f).onComplete([anim] {
        if (auto* a = anim.get()) a->setFloat("Speed", -1.0f);
    });
    return distanceMove;
}

void enemyManager::eventDied() {
    if (auto* ani = aniEnemy.get()) ani->setBool("died", true);
    if (auto* c = capsule.get()) c->setEnabled(false);
    if (GameManager* run = GameManager::instancerManager.get())
        if (auto* dead = run->playerDied.get()) transform().setParent(&dead->transform());
    invoke("waitDied", 1.0, [this] { waitDied(); });
}

void enemyManager::waitDied() { gameObject().setActive(false); }
