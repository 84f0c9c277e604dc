/*
 * The landing point is fixed when the spell is enabled, so a member that moves on during the
 * one-second fall is not followed. Touching a "Player" collider splashes blood but does not end
 * the fall.
 */
#include "game/combat/eventBulletWitch.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/straightBullet.h"

void eventBulletWitch::onEnable() {
    engine::GameObject* member = randomMember();
    if (!member) return;
    const engine::Vec3 p = member->transform().position();
    const float k = static_cast<float>(world().random().range(-2, 2));
    transform().setPosition(engine::Vec3(p.x + k, p.y + 30.0f, p.z));
    engine::Tween::moveTo(transform(), p, 1.0f).onComplete([this] { giveBackAfter(1.0); });
}

void eventBulletWitch::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) splashBlood(other.gameObject());
}
