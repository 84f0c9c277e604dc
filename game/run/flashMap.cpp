#include "game/run/flashMap.h"

#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"

void flashMap::onTriggerEnter(engine::Collider& other) { takePad(*this, other); }

void flashMap::takePad(engine::Component& pad, engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (GameManager* run = GameManager::instancerManager.get()) run->flashMap();
    // The pad's model is the parent of its trigger; a pad without one hides itself.
    engine::GameObject* model = pad.gameObject().parentObject();
    (model ? model : &pad.gameObject())->setActive(false);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipFlash);
}
