/*
 * Runs a castle defender from its arrival to its death. Enabling it subscribes its dance to the
 * castle's actionEnemyDance; moveSetUpBattle walks it to its slot and then calls battleCastle,
 * which aims at one random crowd member. battleCastle, danceAni and eventDied are also registered
 * by name in describe.
 */
#include "game/combat/enemyCastle.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/crowdMoves.h"
#include "game/combat/playerManager.h"
#include "game/run/GameManager.h"
#include "game/siege/castleManager.h"

void enemyCastle::describe(engine::TypeBuilder<enemyCastle>& t) {
    t.field("ani", &enemyCastle::ani)
        .field("capsule", &enemyCastle::capsule)
        .field("shooting", &enemyCastle::shooting)
        .field("indexEnemy", &enemyCastle::indexEnemy);
    t.op("battleCastle", &enemyCastle::battleCastle)
        .op("danceAni", &enemyCastle::danceAni)
        .op("eventDied", &enemyCastle::eventDied);
}

void enemyCastle::onEnable() {
    // The castle that spawned it first (it may not have claimed its instance
    // yet while it spawns), else the level's castle.
    castleManager* castle = nullptr;
    for (engine::GameObject* o = gameObject().parentObject(); o && !castle; o = o->parentObject())
        castle = o->getComponent<castleManager>();
    if (!castle) castle = castleManager::instance.get();
    if (!castle) return;
    engine::Ref<enemyCastle> self = this;
    // The handler goes through a reference and checks it, so a dance raised after this defender is
    // gone does nothing.
    castle->actionEnemyDance.add([self] {
        if (enemyCastle* e = self.get()) e->danceAni();
    }, this);
}

void enemyCastle::moveSetUpBattle(engine::Vec3 posBattle) {
    if (auto* a = ani.get()) a->setFloat("Speed", 1.0f);
    GameManager* run = GameManager::instancerManager.get();
    const float seconds = run ? run->timeSetUpBattle : 0.0f;
    engine::Ref<enemyCastle> self = this;
    engine::Tween::moveTo(transform(), posBattle, seconds).onComplete([self] {
        enemyCastle* e = self.get();
        if (!e) return;
        if (auto* a = e->ani.get()) a->setFloat("Speed", -1.0f);
        e->battleCastle();
    });
}

void enemyCastle::battleCastle() {
    GameManager* run = GameManager::instancerManager.get();
    engine::GameObject* crowd = run ? run->parentAllPlayer.get() : nullptr;
    // An empty crowd returns before the shoot trigger, so the defender does not start firing at
    // nothing.
    if (!crowd || crowd->transform().childCount() == 0) return;
    if (auto* a = ani.get()) a->setTrigger("shoot");
    indexEnemy = world().random().range(0, static_cast<int>(crowd->transform().childCount()));
    engine::GameObject& member = crowd->transform().child(static_cast<size_t>(indexEnemy))->gameObject();
    engine::GameObject* target = nullptr;
    // The player character and a joined ally are different components, and each keeps its gun
    // object in its own shooting field.
    if (auto* p = member.getComponent<playerManager>()) target = p->shooting.get();
    else if (auto* al = member.getComponent<allyPlayer>()) target = al->shooting.get();
    else return; // neither: the gun keeps its previous target
    crowdMoves::aim(*this, shooting.get(), target);
}

void enemyCastle::danceAni() {
    transform().setLocalEulerAngles(engine::Vec3(0, 180, 0));
    if (auto* a = ani.get()) a->setBool("dance", true);
}

void enemyCastle::eventDied() {
    if (auto* c = capsule.get()) c->setEnabled(false);
    if (auto* a = ani.get()) a->setBool("died", true);
    // crowdMoves::battleCastle draws from the children of the castle's spawn point, so changing
    // the parent now keeps a dying defender from being drawn during the second before it is
    // hidden.
    if (GameManager* run = GameManager::instancerManager.get())
        if (auto* dead = run->playerDied.get()) transform().setParent(&dead->transform());
    invoke("waitDied", 1.0, [this] { waitDied(); });
}

void enemyCastle::waitDied() { gameObject().setActive(false); }
