/*
 * Starts the duel when a crowd member enters the trigger. The enemy is looked up on the parent
 * object, and the member, player or ally, is sent walking towards it. The camera is told the z at
 * which the member was caught, and each side's gun gets the other's shooting object as its target,
 * for eventShooting to fire at.
 */
#include "game/combat/wallEnemy.h"

#include "engine/physics/Collider.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/crowdMoves.h"
#include "game/combat/enemyManager.h"
#include "game/combat/eventShooting.h"
#include "game/combat/playerManager.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"

void wallEnemy::describe(engine::TypeBuilder<wallEnemy>& t) { t.field("distanceEnemyMove", &wallEnemy::distanceEnemyMove); }

namespace {

void aimGun(engine::GameObject* shooting, engine::GameObject* target) {
    if (!shooting || !target) return;
    if (auto* gun = shooting->getComponent<eventShooting>()) gun->posTarget = target;
}

} // namespace

void wallEnemy::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& member = other.gameObject();
    if (!member.compareTag("Player") || !gameObject().activeInHierarchy()) return;
    engine::GameObject* parent = gameObject().parentObject();
    enemyManager* enemy = parent ? parent->getComponent<enemyManager>() : nullptr;
    if (!enemy) return;
    // From here the wall is used up: the member's collider is off, and any further call for this
    // wall is turned away by the activeInHierarchy() check above. Both come after the enemy
    // lookup, so a wall without an enemy changes nothing.
    other.setEnabled(false);
    gameObject().setActive(false);
    distanceEnemyMove = enemy->moveZ();
    // The enemy's start, in the frame the member walks in (the dead holder's).
    engine::Vec3 posEnemy = enemy->transform().localPosition();
    GameManager* run = GameManager::instancerManager.get();
    if (engine::GameObject* dead = run ? run->playerDied.get() : nullptr)
        posEnemy = dead->transform().inverseTransformPoint(enemy->transform().position());
    // Read before moveToEnemy(), so the camera gets the z of the catch whatever that call does to
    // the member's position.
    const float memberZ = member.transform().position().z;
    cameraController* cam = cameraController::instance.get();
    if (auto* player = member.getComponent<playerManager>()) {
        player->moveToEnemy(posEnemy, distanceEnemyMove, &enemy->gameObject());
        if (cam) cam->updateTargetFollow(memberZ);
        aimGun(player->shooting.get(), enemy->shooting.get());
        aimGun(enemy->shooting.get(), player->shooting.get());
    } else if (auto* ally = member.getComponent<allyPlayer>()) {
        ally->moveToEnemy(posEnemy, distanceEnemyMove, &enemy->gameObject());
        aimGun(ally->shooting.get(), enemy->shooting.get());
        aimGun(enemy->shooting.get(), ally->shooting.get());
        if (cam) cam->updateTargetFollow(memberZ);
    }
}
