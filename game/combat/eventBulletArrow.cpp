/*
 * Drops the arrow onto the spot where a random crowd member stood at launch, without following it.
 */
#include "game/combat/eventBulletArrow.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/straightBullet.h"

void eventBulletArrow::onEnable() {
    engine::GameObject* member = randomMember();
    if (!member) return;
    const engine::Vec3 p = member->transform().position();
    transform().setPosition(engine::Vec3(p.x, p.y + 30.0f, p.z));
    engine::Tween::moveTo(transform(), p, 0.7f).onComplete([this] { giveBackAfter(0.5); });
}

void eventBulletArrow::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // A hit at 0.6 s asks for the give-back at 1.1 s, ahead of the landing's 1.2 s, so the hit
    // decides.
    giveBackAfter(0.5);
    splashBlood(other.gameObject());
}
