/*
 * Plays out the end of a bonus level as a chain in which each step starts the next. A player
 * bullet entering the trigger latches m_hit and schedules the burst. The burst plays the effects,
 * sends out the coins' start point and starts a coroutine, which waits, announces the win and
 * opens the result panel. With the two waits of 2 s, the panel comes about 4 s after the hit.
 */
#include "game/run/eventHomVang.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/view/Camera.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"

void eventHomVang::describe(engine::TypeBuilder<eventHomVang>& t) {
    t.field("particleBoom", &eventHomVang::particleBoom)
        .field("posFirstCoint", &eventHomVang::posFirstCoint)
        .field("posStartBattle", &eventHomVang::posStartBattle)
        .field("allyAnchor", &eventHomVang::allyAnchor)
        .field("box", &eventHomVang::box)
        .field("hom", &eventHomVang::hom);
    t.op("eventExplosive", &eventHomVang::eventExplosive);
}

void eventHomVang::onTriggerEnter(engine::Collider& other) {
    if (m_hit || !other.gameObject().compareTag("bulletPlayer")) return;
    m_hit = true;
    if (auto* b = box.get()) b->setEnabled(false);
    invoke("eventExplosive", 2.0, [this] { eventExplosive(); });
}

void eventHomVang::eventExplosive() {
    if (auto* fx = particleBoom.get()) fx->play();
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->runSound(typeAudioSource::audioSourceCastle, typeAudioClip::audioClipHomVang);
        sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audiClipGate);
    }
    engine::Camera* cam = engine::Camera::main(world());
    engine::GameObject* from = posFirstCoint.get();
    // The point goes out in viewport coordinates, so listeners need no camera of their own.
    // Without a main camera or a start object no coins are announced, but the win still follows.
    if (cam && from) runEvents::chestBurst.invoke(cam->worldToViewportPoint(from->transform().position()));
    startCoroutine(waitDance());
    if (auto* h = hom.get()) h->setActive(false);
}

engine::Routine eventHomVang::waitDance() {
    co_await engine::waitSeconds(2.0);
    if (SoundManager* sound = SoundManager::instance.get())
        sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipWin);
    runEvents::runEnded.invoke(runEnd::WonAtChest); // the camera pulls back, the crowd dances
    if (GameManager* run = GameManager::instancerManager.get()) run->showHideWinLose(true);
}
