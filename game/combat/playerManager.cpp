/*
 * Carries the player character through a level: idle and running, jumping, duels, the castle
 * battle, winning, dancing and dying. Movement and battle steps go to crowdMoves, which gets the
 * component and its animator and reports back through small callbacks that cast to playerManager.
 * The run events start the dance and the reset, while isDied and isWin decide which later steps
 * still apply. resetState() undoes what these states changed, so a state added here needs its undo
 * there too.
 */
#include "game/combat/playerManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/core/SingleInstance.h"
#include "game/combat/crowdMoves.h"
#include "game/core/infoPlayer.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "game/run/moveCamera.h"

void playerManager::describe(engine::TypeBuilder<playerManager>& t) {
    t.field("capsule", &playerManager::capsule)
        .field("aniPlayer", &playerManager::aniPlayer)
        .field("distanceWithEnemy", &playerManager::distanceWithEnemy)
        .field("shooting", &playerManager::shooting)
        .field("parentHat", &playerManager::parentHat)
        .field("materialsSkins", &playerManager::materialsSkins)
        .field("skinnedMeshPlayer", &playerManager::skinnedMeshPlayer);
    t.op("eventDied", &playerManager::eventDied)
        .op("stateJump", &playerManager::stateJump)
        .op("battleCastle", &playerManager::battleCastle)
        .op("winAni", &playerManager::winAni)
        .op("destroyCastle", &playerManager::destroyCastle)
        .op("danceAni", &playerManager::danceAni)
        .op("aniUpgrate", &playerManager::aniUpgrate)
        .op("resetState", &playerManager::resetState)
        .op("updateHat", &playerManager::updateHat)
        .op("updateSkins", &playerManager::updateSkins);
    t.rule([](const playerManager& p, engine::RuleReport& r) {
        if (p.materialsSkins.empty()) r.fail("materialsSkins", "at least the default skin (id 0) is needed");
    });
}

void playerManager::awake() {
    // The slot is claimed before the two run listeners below are registered against it.
    engine::claimInstance(instance, this);
    actionAniWin.add([this] { winAni(); }, this);
    actionAniDance.add([this] { danceAni(); }, this);
    // Any ending except a lost battle makes the character dance. It goes through actionAniDance,
    // so whatever else is hooked to that action runs too.
    engine::listenAsHolder(runEvents::runEnded, instance, this, [](playerManager& p, runEnd how) {
        if (how != runEnd::LostInBattle) p.actionAniDance.invoke();
    });
    // The first build of a level leaves the character as it was created; only a repeated build
    // resets it.
    engine::listenAsHolder(runEvents::levelBuilt, instance, this, [](playerManager& p, bool again) {
        if (again) p.resetState();
    });
}

// The run events are not members of this character, so its listeners must be taken off them by
// owner when it goes.
void playerManager::onDestroy() {
    runEvents::runEnded.removeOwner(this);
    runEvents::levelBuilt.removeOwner(this);
    actionAniDance.removeOwner(this);
    actionAniWin.removeOwner(this);
}

// The chosen hat and skin are applied once here. resetState() does not apply them again, so a
// later change of choice needs its own updateHat() or updateSkins() call.
void playerManager::start() {
    updateHat(infoPlayer::hatSelect);
    updateSkins(infoPlayer::skinSelect);
}

void playerManager::update() { crowdMoves::runAnimation(aniPlayer.get(), isDied); }

// The flag and the disabled capsule take effect at once, while the body stays visible for one
// second under playerDied. Without a GameManager or that object, the parent is left as it is.
void playerManager::eventDied() {
    if (auto* ani = aniPlayer.get()) ani->setBool("died", true);
    isDied = true;
    if (auto* c = capsule.get()) c->setEnabled(false);
    if (GameManager* run = GameManager::instancerManager.get())
        if (auto* dead = run->playerDied.get()) transform().setParent(&dead->transform());
    // The timer is named so that resetState() can cancel it; otherwise a death late in one level
    // would hide the character in the next.
    invoke("waitDied", 1.0, [this] { waitDied(); });
}

void playerManager::waitDied() { gameObject().setActive(false); }

void playerManager::stateJump() { crowdMoves::jump(transform(), aniPlayer.get()); }

void playerManager::moveToEnemy(engine::Vec3 posEnemy, float distanceEnemyMove, engine::GameObject* enemy) {
    // Set before the walk begins, not at the death itself: from here on update() animates the
    // character as dead, and winAni() no longer schedules the castle's destruction for it.
    isDied = true;
    crowdMoves::moveToEnemy(*this, capsule.get(), aniPlayer.get(), posEnemy, distanceEnemyMove, distanceWithEnemy,
                            enemy, [](engine::Component& c) { static_cast<playerManager&>(c).eventDied(); });
}

void playerManager::moveSetUpBattle(engine::Vec3 posBattle) {
    // The callback has no captures and finds its object through the component passed in, so the
    // cast holds only while that component is a playerManager.
    crowdMoves::moveSetUpBattle(*this, aniPlayer.get(), posBattle, [](engine::Component& c) {
        auto& p = static_cast<playerManager&>(c);
        p.battleCastle();
        if (auto* ani = p.aniPlayer.get()) ani->setFloat("Speed", -1.0f);
    });
}

void playerManager::battleCastle() { crowdMoves::battleCastle(*this, aniPlayer.get(), shooting.get(), indexEnemy); }

void playerManager::winAni() {
    // Latched until resetState(), so a second call cannot schedule destroyCastle twice. A dead
    // player still sets the latch but gets no timer.
    if (isWin) return;
    isWin = true;
    if (!isDied) invoke("destroyCastle", 1.5, [this] { destroyCastle(); });
}

void playerManager::destroyCastle() { crowdMoves::destroyCastle(*this, aniPlayer.get(), shooting.get()); }

void playerManager::danceAni() {
    // An absolute local rotation, so calling this twice does not turn the character twice.
    transform().setLocalEulerAngles(engine::Vec3(0, 180, 0));
    if (auto* ani = aniPlayer.get()) ani->setBool("dance", true);
}

void playerManager::aniUpgrate() {
    if (auto* ani = aniPlayer.get()) ani->setTrigger("upgrate");
}

void playerManager::resetState() {
    // What the last level left pending (a death about to hide the body, a
    // jump in the air) must not reach into the new one.
    cancelInvoke("waitDied");
    cancelInvoke("destroyCastle");
    stopAllCoroutines();
    // A tween still running would overwrite the position and rotation set below, so it ends first.
    engine::Tween::killTweensOf(transform());
    // waitDied() may have switched the object off.
    gameObject().setActive(true);
    transform().setPosition(engine::Vec3(0.0f));
    transform().setRotation(engine::Quat(1, 0, 0, 0));
    if (auto* ani = aniPlayer.get()) {
        ani->setBool("dance", false);
        ani->setBool("died", false);
        ani->setTrigger("resetState");
    }
    if (auto* c = capsule.get()) {
        c->setEnabled(true);
        c->isTrigger = false;
    }
    isDied = false;
    indexEnemy = 0;
    isWin = false;
    if (moveCamera* rig = moveCamera::instance.get()) rig->resetPosParentCamera();
}

void playerManager::updateHat(int idHat) {
    auto* holder = parentHat.get();
    if (!holder) return;
    for (size_t i = 0; i < holder->transform().childCount(); ++i)
        holder->transform().child(i)->gameObject().setActive(static_cast<int>(i) == idHat);
}

void playerManager::updateSkins(int idSkins) {
    auto* body = skinnedMeshPlayer.get();
    if (!body) return;
    // Checked before the cast to size_t, where -1 would turn into a huge index. A rejected id
    // leaves the body in the material it already wears.
    if (idSkins < 0 || idSkins >= static_cast<int>(materialsSkins.size())) {
        engine::Log::warning("playerManager: no skin material for skin id " + std::to_string(idSkins));
        return;
    }
    body->wear(materialsSkins[static_cast<size_t>(idSkins)]);
}
