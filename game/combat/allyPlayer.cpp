/*
 * Turns a waiting character into a crowd member and carries it through duel, siege, victory or
 * death. Contact with a Player-tagged collider leads to join(), which changes its tag, parent and
 * skin; movement and fighting are then delegated to crowdMoves, which calls back when a move ends.
 * isAllyPlayer, isDied and isWin are the flags that decide which later calls still have an effect.
 * Singletons such as GameManager and playerManager are looked up at each use and skipped when
 * absent.
 */
#include "game/combat/allyPlayer.h"

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/crowdMoves.h"
#include "game/combat/playerManager.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"
#include "game/run/eventHomVang.h"
#include "game/siege/castleManager.h"

void allyPlayer::describe(engine::TypeBuilder<allyPlayer>& t) {
    t.field("aniPlayer", &allyPlayer::aniPlayer)
        .field("capsule", &allyPlayer::capsule)
        .field("isAllyPlayer", &allyPlayer::isAllyPlayer)
        .field("distanceWithEnemy", &allyPlayer::distanceWithEnemy)
        .field("shooting", &allyPlayer::shooting)
        .field("skinnedMeshAlly", &allyPlayer::skinnedMeshAlly);
    t.op("eventDied", &allyPlayer::eventDied)
        .op("stateJump", &allyPlayer::stateJump)
        .op("battleCastle", &allyPlayer::battleCastle)
        .op("winAni", &allyPlayer::winAni)
        .op("destroyCastle", &allyPlayer::destroyCastle)
        .op("danceAni", &allyPlayer::danceAni);
    t.rule([](const allyPlayer& a, engine::RuleReport& r) {
        if (a.distanceWithEnemy < 0) r.fail("distanceWithEnemy", "must not be negative");
    });
}

void allyPlayer::update() {
    if (!isAllyPlayer) return;
    crowdMoves::runAnimation(aniPlayer.get(), isDied);
}

void allyPlayer::onTriggerEnter(engine::Collider& other) {
    // A second contact in the same step finds it joined already.
    if (isAllyPlayer || isDied || !other.gameObject().compareTag("Player")) return;
    join();
}

void allyPlayer::join() {
    // Set first, so that a further contact is turned away by the check in onTriggerEnter.
    isAllyPlayer = true;
    if (auto* c = capsule.get()) c->isTrigger = false;
    // The new tag lets this ally recruit in turn, since onTriggerEnter accepts whatever carries
    // Player. Joining can therefore spread from ally to ally.
    gameObject().setTag("Player");
    GameManager* run = GameManager::instancerManager.get();
    if (engine::GameObject* crowd = run ? run->parentAllPlayer.get() : nullptr) {
        // Keeps its place on the track: the crowd holds it where it stood.
        transform().setParent(&crowd->transform());
        transform().setSiblingIndex(0);
    }
    if (SoundManager* sound = SoundManager::instance.get())
        // A group joining in a few frames is heard as whole blips, not one cut short again and again.
        sound->runSoundUnlessPlaying(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipConnectAllies);
    playerManager* player = playerManager::instance.get();
    const int skin = infoPlayer::skinSelect;
    // A selected skin outside the list, negative or too large, leaves the current materials on.
    if (player && skin >= 0 && skin < static_cast<int>(player->materialsSkins.size()))
        if (auto* body = skinnedMeshAlly.get()) body->wear(player->materialsSkins[static_cast<size_t>(skin)]);
    if (cameraController* cam = cameraController::instance.get()) cam->updateTargetFollow(transform().position().z);
}

void allyPlayer::eventDied() {
    if (auto* ani = aniPlayer.get()) ani->setBool("died", true);
    // This may be true already, because moveToEnemy sets it before the duel ends. It therefore
    // cannot serve as an early return here, or the duel's callback would never finish the death.
    isDied = true;
    if (auto* c = capsule.get()) c->setEnabled(false);
    // Moves the body out of the crowd holder's children at once, while it stays visible for the
    // one second before waitDied hides it.
    if (GameManager* run = GameManager::instancerManager.get())
        if (auto* dead = run->playerDied.get()) transform().setParent(&dead->transform());
    invoke("waitDied", 1.0, [this] { waitDied(); });
}

void allyPlayer::waitDied() { gameObject().setActive(false); }

void allyPlayer::onDisable() { unsubscribe(); }

// Removes both handlers added by moveSetUpBattle, using this as the owner key. They capture this,
// so leaving them registered would let a win or dance reach a disabled ally.
void allyPlayer::unsubscribe() {
    if (playerManager* player = playerManager::instance.get()) {
        player->actionAniWin.removeOwner(this);
        player->actionAniDance.removeOwner(this);
    }
}

void allyPlayer::stateJump() { crowdMoves::jump(transform(), aniPlayer.get()); }

void allyPlayer::moveToEnemy(engine::Vec3 posEnemy, float distanceEnemyMove, engine::GameObject* enemy) {
    // Committed to the duel from here on: update() passes the flag to the running animation, and
    // winAni() no longer schedules destroyCastle. The actual death follows through the eventDied
    // callback.
    isDied = true;
    crowdMoves::moveToEnemy(*this, capsule.get(), aniPlayer.get(), posEnemy, distanceEnemyMove, distanceWithEnemy,
                            enemy, [](engine::Component& c) { static_cast<allyPlayer&>(c).eventDied(); });
}

void allyPlayer::moveSetUpBattle(engine::Vec3 posBattle) {
    // Win and dance handlers are hooked up only when the level has a castle or an eventHomVang; in
    // other levels the ally just moves into position.
    if (castleManager::instance.get() || eventHomVang::instance.get()) {
        if (playerManager* player = playerManager::instance.get()) {
            player->actionAniWin.add([this] { winAni(); }, this);
            player->actionAniDance.add([this] { danceAni(); }, this);
        }
    }
    // The callback captures nothing and gets its component as an argument. The cast holds because
    // the component passed in is this ally.
    crowdMoves::moveSetUpBattle(*this, aniPlayer.get(), posBattle, [](engine::Component& c) {
        auto& a = static_cast<allyPlayer&>(c);
        if (auto* ani = a.aniPlayer.get()) ani->setFloat("Speed", -1.0f);
        a.battleCastle();
    });
}

void allyPlayer::battleCastle() { crowdMoves::battleCastle(*this, aniPlayer.get(), shooting.get(), indexEnemy); }

void allyPlayer::winAni() {
    if (!isAllyPlayer || isWin) return;
    // Latched even for a dead ally, which then skips the delayed destroyCastle. A repeated win
    // signal cannot schedule it twice.
    isWin = true;
    if (!isDied) invoke("destroyCastle", 1.5, [this] { destroyCastle(); });
}

void allyPlayer::destroyCastle() { crowdMoves::destroyCastle(*this, aniPlayer.get(), shooting.get()); }

void allyPlayer::danceAni() {
    // Sets the local rotation outright instead of adding to it, so repeated calls leave the ally
    // facing the same way.
    transform().setLocalEulerAngles(engine::Vec3(0, 180, 0));
    if (auto* ani = aniPlayer.get()) ani->setBool("dance", true);
}
