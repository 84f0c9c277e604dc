/*
 * Flies a pooled bullet one physics step at a time and returns it on arrival, on a hit or when its
 * target is gone. isMove spans one flight: onEnable() sets it and giveBack() clears it. While it
 * is false, step() and onTriggerEnter() do nothing, so a flight ends in at most one hit.
 */
#include "game/combat/straightBullet.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/poolManager.h"

void straightBullet::describe(engine::TypeBuilder<straightBullet>& t) {
    t.field("speed", &straightBullet::speed);
    t.rule([](const straightBullet& b, engine::RuleReport& r) {
        if (b.speed <= 0) r.fail("speed", "must be positive");
    });
}

void straightBullet::onEnable() { isMove = true; }

void straightBullet::fixedUpdate() { step(static_cast<float>(world().fixedDeltaTime())); }

void straightBullet::step(float dt) {
    if (!isMove) return;
    engine::GameObject* aim = target.get();
    if (!aim) { // its target is gone for good
        giveBack();
        return;
    }
    engine::Transform& t = transform();
    const engine::Vec3 here = t.position();
    const engine::Vec3 goal = aim->transform().position();
    posTaget = engine::Vec3(goal.x, here.y, goal.z);
    const engine::Vec3 to = posTaget - here;
    const float left = glm::length(to);
    // Already at the aim point there is no direction to face, and left would be a zero divisor.
    if (left > 1e-6f) {
        t.lookAt(posTaget);
        const float move = speed * dt;
        // With speed 10 and dt 0.02 a step is 0.2 long: from 0.5 away the bullet covers 0.2 of the
        // way, and from 0.15 away it is put right on posTaget.
        t.setPosition(move >= left ? posTaget : here + to * (move / left));
    }
    if (glm::length(posTaget - t.position()) < 0.01f) giveBack();
}

void straightBullet::giveBack() {
    isMove = false;
    if (poolManager* pool = poolManager::Instance()) pool->coolObject(&gameObject(), m_kind);
    else gameObject().setActive(false);
}

void straightBullet::onTriggerEnter(engine::Collider& other) {
    if (!isMove || !other.gameObject().compareTag(m_hitTag)) return;
    giveBack();
    splashBlood(other.gameObject());
}

void splashBlood(engine::GameObject& hit) {
    poolManager* pool = poolManager::Instance();
    engine::GameObject* blood = pool ? pool->getPoolObject(PoolObjectType::Blood) : nullptr;
    if (!blood) return;
    engine::Transform* at = hit.transform().childCount() > 0 ? hit.transform().child(0) : &hit.transform();
    blood->transform().setPosition(at->position());
    blood->setActive(true);
}
