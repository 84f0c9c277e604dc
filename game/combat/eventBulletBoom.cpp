/*
 * Flies the bomb to a random crowd member and explodes it once per activation, on arrival or
 * touch, whichever comes first.
 */
#include "game/combat/eventBulletBoom.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/straightBullet.h"
#include "game/core/SoundManager.h"

void eventBulletBoom::describe(engine::TypeBuilder<eventBulletBoom>& t) { t.field("fxBoom", &eventBulletBoom::fxBoom); }

void eventBulletBoom::onEnable() {
    // Pooled bombs are used again, so the flag from the last burst must be cleared before touches
    // count.
    m_exploded = false;
    if (!inBattle()) return;
    engine::GameObject* member = randomMember();
    if (!member) return;
    const engine::Vec3 at = member->transform().position() + engine::Vec3(0, 1, 0);
    engine::Tween::moveTo(transform(), at, 0.7f).setEase(engine::Ease::OutSine).onComplete([this] { explode(); });
}

void eventBulletBoom::explode() {
    if (m_exploded) return;
    m_exploded = true;
    // A burst on touch happens in mid-flight; killing the tween holds the bomb where it burst.
    engine::Tween::killTweensOf(transform());
    if (auto* fx = fxBoom.get()) fx->play();
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioShootingBoss, typeAudioClip::auidoClipBoom);
    giveBackAfter(0.5);
}

void eventBulletBoom::onTriggerEnter(engine::Collider& other) {
    if (m_exploded || !other.gameObject().compareTag("Player")) return;
    explode();
    splashBlood(other.gameObject());
}
