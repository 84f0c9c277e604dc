/*
 * Holds the movement and attack steps shared by the player character and joined allies. The
 * functions keep no state of their own: the caller passes its component, animator and gun, plus a
 * plain function to call when it arrives or dies. Longer actions are chains in which a tween's
 * completion starts the next step, such as walk, shoot, wait and die in a duel. Castle, chest and
 * run are looked up through their instances at the moment of use, and a missing one shortens or
 * skips the step.
 */
#include "game/combat/crowdMoves.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/combat/bossManager.h"
#include "game/combat/enemyCastle.h"
#include "game/combat/enemyManager.h"
#include "game/combat/eventShooting.h"
#include "game/core/SoundManager.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventHomVang.h"
#include "game/siege/castleManager.h"
#include "game/siege/infoEnemyCastle.h"

namespace {

// Set for every member every frame: by number, not by name.
struct CrowdParams {
    engine::AnimParam speed{"Speed"}, left{"isMoveLeft"}, right{"isMoveRight"}, shoot{"shoot"};
};
// Built on the first call and then shared, so the parameter names are resolved once rather than
// per member.
const CrowdParams& params() {
    static const CrowdParams p;
    return p;
}

} // namespace

// Speed 1 means running and -1 standing. A member stands unless the run is in its flash state or
// the drag control reports running; in battle this returns early and leaves the animator to the
// battle functions.
void crowdMoves::runAnimation(engine::Animator* ani, bool isDied) {
    GameManager* run = GameManager::instancerManager.get();
    if (!run || run->isBattle || isDied || !ani) return;
    Drag* drag = Drag::instance.get();
    if (!run->isFlash && !(drag && drag->isRun)) {
        ani->setBool(params().left, false);
        ani->setBool(params().right, false);
        ani->setFloat(params().speed, -1.0f);
        return;
    }
    ani->setFloat(params().speed, 1.0f);
    // Both or neither: no lean.
    ani->setBool(params().left, run->isMoveLeft && !run->isMoveRight);
    ani->setBool(params().right, run->isMoveRight && !run->isMoveLeft);
}

// Both heights are absolute, not offsets: from y 2 the member rises 5, and it comes down to 0
// whatever height it started from. The fall begins only when the rise completes, 0.9 s in total.
void crowdMoves::jump(engine::Transform& t, engine::Animator* ani) {
    if (ani) ani->setTrigger("Jump");
    engine::Tween::moveY(t, 7.0f, 0.4f).onComplete([&t] {
        engine::Tween::moveY(t, 0.0f, 0.5f).setEase(engine::Ease::InSine);
    });
}

namespace {

// The enemy is held as a Ref and looked up after the wait, so if it has gone meanwhile the member
// still dies alone.
engine::Routine duel(engine::Component& self, engine::Ref<enemyManager> enemy, void (*die)(engine::Component&)) {
    co_await engine::waitSeconds(1.0);
    die(self);
    if (enemyManager* e = enemy.get()) e->eventDied();
}

} // namespace

void crowdMoves::moveToEnemy(engine::Component& self, engine::CapsuleCollider* capsule, engine::Animator* ani,
                             const engine::Vec3& posEnemy, float distanceEnemyMove, float distanceWithEnemy,
                             engine::GameObject* enemy, void (*die)(engine::Component&)) {
    if (ani) ani->setFloat(params().speed, 1.0f);
    // The parent changes before the tween starts because localMove works in the parent's space;
    // swapping the two would send the member to a different point.
    if (GameManager* run = GameManager::instancerManager.get())
        if (engine::GameObject* dead = run->playerDied.get()) self.transform().setParent(&dead->transform());
    // Stops short by the enemy's own step plus the wanted gap. With the enemy at z 50, a step of 3
    // and a gap of 2, the member stops at 45 while the enemy comes to 47.
    const engine::Vec3 to(posEnemy.x, posEnemy.y, posEnemy.z - distanceEnemyMove - distanceWithEnemy);
    engine::Ref<engine::CapsuleCollider> body = capsule;
    engine::Ref<engine::Animator> anim = ani;
    engine::Ref<enemyManager> foe = enemy ? enemy->getComponent<enemyManager>() : nullptr;
    engine::Component* me = &self;
    engine::Tween::localMove(self.transform(), to, 1.0f).onComplete([me, body, anim, foe, die] {
        if (auto* c = body.get()) {
            // Made a trigger before it is enabled, so the body never comes back as a solid
            // collider.
            c->isTrigger = true;
            c->setEnabled(true);
        }
        if (auto* a = anim.get()) {
            a->setFloat(params().speed, -1.0f);
            a->setTrigger(params().shoot);
        }
        if (auto* e = foe.get())
            if (auto* ea = e->aniEnemy.get()) ea->setTrigger(params().shoot);
        me->startCoroutine(duel(*me, foe, die));
    });
}

// The lean flags are cleared here because runAnimation does nothing during battle and would leave
// a member leaning. posBattle is in the parent's space, and without a GameManager the walk takes 0
// seconds.
void crowdMoves::moveSetUpBattle(engine::Component& self, engine::Animator* ani, const engine::Vec3& posBattle,
                                 void (*arrived)(engine::Component&)) {
    if (ani) {
        ani->setBool(params().left, false);
        ani->setBool(params().right, false);
        ani->setFloat(params().speed, 1.0f);
    }
    GameManager* run = GameManager::instancerManager.get();
    const float seconds = run ? run->timeSetUpBattle : 0.0f;
    engine::Component* me = &self;
    engine::Tween::localMove(self.transform(), posBattle, seconds).onComplete([me, arrived] { arrived(*me); });
}

engine::GameObject* crowdMoves::shootingOf(engine::GameObject* character) {
    if (!character) return nullptr;
    if (auto* gun = character->getComponentInChildren<eventShooting>(true)) return &gun->gameObject();
    return character;
}

// A null target leaves the gun's previous target in place. The target's height is replaced by the
// shooter's own so that the body turns without tilting, and a target straight above or below is
// skipped because it gives no direction to face.
void crowdMoves::aim(engine::Component& self, engine::GameObject* shooting, engine::GameObject* target) {
    if (!target) return;
    if (shooting)
        if (auto* gun = shooting->getComponent<eventShooting>()) gun->posTarget = target;
    engine::Vec3 at = target->transform().position();
    at.y = self.transform().position().y;
    if (glm::length(at - self.transform().position()) > 1e-4f) self.transform().lookAt(at);
}

// The presence of a castleManager decides between castle and chest. Dead defenders and bosses
// leave the spawn holder when they die, so its child count is the number still standing, and zero
// means the fight is over. A level without a table row is treated as having no boss.
void crowdMoves::battleCastle(engine::Component& self, engine::Animator* ani, engine::GameObject* shooting,
                              int& indexEnemy) {
    if (castleManager* castle = castleManager::instance.get()) {
        engine::GameObject* spawn = castle->posSpawn.get();
        if (!spawn || spawn->transform().childCount() == 0) {
            if (ani) ani->setTrigger("resetState");
            return;
        }
        infoEnemyCastle* table = infoEnemyCastle::instance.get();
        const dataEnemyCastle* row = table ? table->currentRow() : nullptr;
        const bool boss = row && row->boss != typeBoss::Enemy;
        if (ani) {
            ani->setFloat(params().speed, -1.0f);
            ani->setTrigger(params().shoot);
        }
        engine::GameObject* target = nullptr;
        if (boss) {
            if (auto* b = spawn->transform().child(0)->gameObject().getComponent<bossManager>())
                target = b->shooting.get();
        } else {
            // The index refers to the holder's children at this moment; it no longer identifies
            // the same defender once one of them leaves.
            indexEnemy = self.world().random().range(0, static_cast<int>(spawn->transform().childCount()));
            engine::GameObject& defender = spawn->transform().child(static_cast<size_t>(indexEnemy))->gameObject();
            if (auto* e = defender.getComponent<enemyCastle>()) target = e->shooting.get();
        }
        aim(self, shooting, target);
        return;
    }
    eventHomVang* chest = eventHomVang::instance.get();
    engine::GameObject* hom = chest ? chest->hom.get() : nullptr;
    if (!hom || !hom->activeInHierarchy()) {
        if (ani) ani->setTrigger("resetState");
        return;
    }
    if (ani) {
        ani->setFloat(params().speed, -1.0f);
        ani->setTrigger(params().shoot);
    }
    aim(self, shooting, hom);
}

void crowdMoves::destroyCastle(engine::Component& self, engine::Animator* ani, engine::GameObject* shooting) {
    if (ani && ani->getBool("died")) return;
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipWinEnemyCastle);
    if (ani) ani->setFloat(params().speed, 1.0f);
    castleManager* castle = castleManager::instance.get();
    float gap = 0;
    // Each member advances by the same distance, which keeps the formation: anchors at z 120 and
    // 100 give 20, so a member at 97 walks to 117. With an anchor missing the gap is 0 and the
    // member shoots after two seconds on the spot.
    if (castle && castle->enemyAnchor.get() && castle->allyAnchor.get())
        gap = std::abs(castle->enemyAnchor->transform().position().z - castle->allyAnchor->transform().position().z);
    engine::Component* me = &self;
    engine::Ref<engine::Animator> anim = ani;
    engine::Ref<engine::GameObject> gun = shooting;
    engine::Tween::moveZ(self.transform(), self.transform().position().z + gap, 2.0f).onComplete([me, anim, gun] {
        castleManager* c = castleManager::instance.get();
        if (c) aim(*me, gun.get(), c->gate.get());
        if (auto* a = anim.get()) {
            a->setFloat(params().speed, -1.0f);
            a->setTrigger(params().shoot);
        }
        // Every arriving member sets this flag; the first one is enough and the rest change
        // nothing.
        if (GameManager* run = GameManager::instancerManager.get()) run->isDestroyGate = true;
    });
}
