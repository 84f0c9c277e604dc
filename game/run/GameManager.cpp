/*
 * Holds the run's flags and speed and notices when the crowd is gone. start() puts the player
 * under parentAllPlayer, whose children are the crowd; update() counts them each frame and, once
 * the run is lost, starts a single losing sequence that ends in the result panel. flashMap() and
 * flashEnd() switch the boost's flag, effect and speed together, and Drag reads the flag and speed
 * from here.
 */
#include "game/run/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/SingleInstance.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPower.h"
#include "game/run/RunEvents.h"
#include "game/run/cameraController.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("isStartGame", &GameManager::isStartGame)
        .field("isFlash", &GameManager::isFlash)
        .field("speedRun", &GameManager::speedRun)
        .field("parentAllPlayer", &GameManager::parentAllPlayer)
        .field("targetCameraFollow", &GameManager::targetCameraFollow)
        .field("isMoveLeft", &GameManager::isMoveLeft)
        .field("isMoveRight", &GameManager::isMoveRight)
        .field("playerDied", &GameManager::playerDied)
        .field("timeBattle", &GameManager::timeBattle)
        .field("timeSetUpBattle", &GameManager::timeSetUpBattle)
        .field("isBattle", &GameManager::isBattle)
        .field("effectSpeed", &GameManager::effectSpeed)
        .field("maxDistanceBullet", &GameManager::maxDistanceBullet)
        .field("isPlayerWin", &GameManager::isPlayerWin)
        .field("isEnemyWin", &GameManager::isEnemyWin)
        .field("isGiftBox", &GameManager::isGiftBox)
        .field("isDestroyGate", &GameManager::isDestroyGate)
        .field("typeBoss", &GameManager::typeBoss);
    t.op("flashMap", &GameManager::flashMap).op("showHideWinLose", &GameManager::showHideWinLose);
}

void GameManager::awake() { engine::claimInstance(instancerManager, this); }

// The player has to be under parentAllPlayer before the first update(), which takes an empty
// holder for a lost run.
void GameManager::start() {
    if (eventLoadLevel* loader = eventLoadLevel::instance.get()) {
        auto* player = loader->Player.get();
        if (player && parentAllPlayer) player->transform().setParent(&parentAllPlayer->transform());
    }
    if (infoPower* power = infoPower::instance.get()) speedRun = power->speedMapNormal;
    if (auto* target = targetCameraFollow.get()) {
        engine::Vec3 p = target->transform().localPosition();
        target->transform().setLocalPosition(engine::Vec3(p.x, p.y, 0));
        if (cameraController* cam = cameraController::instance.get()) cam->target = target;
    }
}

int GameManager::crowdCount() const {
    auto* holder = parentAllPlayer.get();
    return holder ? static_cast<int>(holder->transform().childCount()) : 0;
}

void GameManager::update() {
    // The test below reads the flag and not the count, so a loss set from elsewhere ends the run
    // too. A missing holder also counts as an empty crowd.
    if (crowdCount() == 0) isEnemyWin = true;
    if (!isEnemyWin) return;
    if (isShowWinLose) return;
    // isEnemyWin stays true, so without this latch every later frame would start another losing
    // sequence.
    isShowWinLose = true;
    // In battle the panel comes 2 + 4 = 6 s after the loss, otherwise after 4 s.
    if (isBattle)
        startCoroutine(waitLose());
    else
        showHideWinLose(false);
}

engine::Routine GameManager::waitLose() {
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipLose);
    co_await engine::waitSeconds(2.0);
    runEvents::runEnded.invoke(runEnd::LostInBattle); // the defenders dance, the camera pulls back
    showHideWinLose(false);
}

void GameManager::showHideWinLose(bool isWin) { startCoroutine(showHideWinLoseRoutine(isWin)); }

// The panels are looked up after the wait, so the routine holds no pointer to them while it is
// suspended.
engine::Routine GameManager::showHideWinLoseRoutine(bool isWin) {
    co_await engine::waitSeconds(4.0);
    if (eventPanelGame* panels = eventPanelGame::instance.get())
        panels->showHidePanel(isWin ? panelType::PanelWin : panelType::PanelLose);
}

// With a timeFlash of 3, boosts at 0 s and 2 s schedule ends at 3 s and 5 s: the boost stops at 3
// s, and the end at 5 s sets the normal values once more. Without an infoPower the speed stays as
// it is and the end is scheduled with no delay.
void GameManager::flashMap() {
    infoPower* power = infoPower::instance.get();
    isFlash = true;
    if (auto* fx = effectSpeed.get()) fx->setActive(true);
    if (power) speedRun = power->speedMapFlash;
    // Each boost schedules its own end; cancelling an earlier one would stretch the boost.
    invoke("flashEnd", power ? power->timeFlash : 0.0, [this] { flashEnd(); });
}

// Sets fixed values and does not toggle, so a second end arriving after the boost is over changes
// nothing.
void GameManager::flashEnd() {
    isFlash = false;
    if (auto* fx = effectSpeed.get()) fx->setActive(false);
    if (infoPower* power = infoPower::instance.get()) speedRun = power->speedMapNormal;
}
