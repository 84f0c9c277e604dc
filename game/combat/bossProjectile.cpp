/*
 * Ends a projectile's flight, hands it back to its pool, and offers helpers for choosing a target,
 * checking for battle and turning toward a point.
 */
#include "game/combat/bossProjectile.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/poolManager.h"
#include "game/run/GameManager.h"

void bossProjectile::onDisable() {
    cancelInvoke();
    engine::Tween::killTweensOf(transform());
}

void bossProjectile::giveBack() {
    cancelInvoke();
    engine::Tween::killTweensOf(transform());
    // The pool gets the object back under the kind passed to the constructor; with no pool it is
    // only deactivated.
    if (poolManager* pool = poolManager::Instance()) pool->coolObject(&gameObject(), m_kind);
    else gameObject().setActive(false);
}

void bossProjectile::giveBackAfter(double seconds) { invoke("giveBack", seconds, [this] { giveBack(); }); }

engine::GameObject* bossProjectile::randomMember() const {
    GameManager* run = GameManager::instancerManager.get();
    engine::GameObject* crowd = run ? run->parentAllPlayer.get() : nullptr;
    if (!crowd || crowd->transform().childCount() == 0) return nullptr;
    const int i = world().random().range(0, static_cast<int>(crowd->transform().childCount()));
    return &crowd->transform().child(static_cast<size_t>(i))->gameObject();
}

bool bossProjectile::inBattle() {
    GameManager* run = GameManager::instancerManager.get();
    return run && run->isBattle;
}

engine::Vec3 bossProjectile::eulerFacing(const engine::Vec3& worldPoint) const {
    engine::Transform& t = transform();
    const engine::Quat keep = t.rotation();
    // lookAt turns the transform itself, so the old rotation is saved first and put back once the
    // angles are read; the call leaves the projectile's rotation as it was.
    t.lookAt(worldPoint);
    const engine::Vec3 euler = t.localEulerAngles();
    t.setRotation(keep);
    return euler;
}
