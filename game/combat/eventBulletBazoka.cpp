/*
 * Flies a rocket in two tweens, a climb and a dive, then bursts it. Each tween's completion starts
 * the next stage: onEnable leads to dive, dive to impact, and impact schedules the give-back. The
 * blast collider's enabled state is shared between these stages and the trigger handler, which
 * makes blood only while it is on.
 */
#include "game/combat/eventBulletBazoka.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/straightBullet.h"
#include "game/core/SoundManager.h"

void eventBulletBazoka::describe(engine::TypeBuilder<eventBulletBazoka>& t) {
    t.field("target", &eventBulletBazoka::target)
        .field("fxBoom", &eventBulletBazoka::fxBoom)
        .field("spCollider", &eventBulletBazoka::spCollider);
}

void eventBulletBazoka::onEnable() {
    if (!inBattle()) return;
    // A rocket taken again still has the blast on from its last burst.
    if (auto* blast = spCollider.get()) blast->setEnabled(false);
    engine::GameObject* aim = target.get();
    if (!aim) return;
    engine::Random& rnd = world().random();
    const engine::Vec3 p = aim->transform().position();
    const engine::Vec3 climb(p.x + static_cast<float>(rnd.range(-3, 3)), p.y + 30.0f,
                             p.z + static_cast<float>(rnd.range(-3, 3)));
    transform().lookAt(climb);
    engine::Tween::moveTo(transform(), climb, 0.2f).setEase(engine::Ease::OutBack).onComplete([this] { dive(); });
}

void eventBulletBazoka::dive() {
    engine::GameObject* aim = target.get();
    if (!aim) return giveBack();
    engine::Random& rnd = world().random();
    // The target's position is read afresh, so the dive allows for a target that moved during the
    // climb.
    const engine::Vec3 p = aim->transform().position();
    engine::Tween::localRotate(transform(), eulerFacing(p), 0.1f);
    const engine::Vec3 hit(p.x + static_cast<float>(rnd.range(-3, 3)), p.y, p.z + static_cast<float>(rnd.range(-3, 3)));
    // The delay lets the 0.1 s turn finish first; the burst comes 0.2 + 0.1 + 0.3 = 0.6 s after
    // launch.
    engine::Tween::moveTo(transform(), hit, 0.3f).setDelay(0.1f).onComplete([this] { impact(); });
}

void eventBulletBazoka::impact() {
    if (auto* fx = fxBoom.get()) fx->play();
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioShootingBoss, typeAudioClip::audioClipShootingBossBazoka);
    if (auto* blast = spCollider.get()) blast->setEnabled(true);
    giveBackAfter(0.5);
}

void eventBulletBazoka::onTriggerEnter(engine::Collider& other) {
    engine::SphereCollider* blast = spCollider.get();
    if (!blast || !blast->enabled() || !other.gameObject().compareTag("Player")) return;
    splashBlood(other.gameObject());
}
