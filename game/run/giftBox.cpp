/*
 * Decides at start whether the box is on offer for the current level, and on pickup records it in
 * Prefs so that the same level number does not offer it again. Both steps build the key from
 * infoPlayer::level + 1 and must keep agreeing on that number.
 */
#include "game/run/giftBox.h"

#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/core/Profile.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameManager.h"

void giftBox::describe(engine::TypeBuilder<giftBox>& t) {
    t.field("hightLight", &giftBox::hightLight).field("hightLightLoop", &giftBox::hightLightLoop).field("parent", &giftBox::parent);
}

std::string giftBox::takenKey(int levelNumber) { return profile::familyKey(storeKey::BoxLevel, levelNumber); }

void giftBox::start() {
    // The level number is one above the stored level: level 3 gives 4, which is offered, while
    // level 5 gives 6, which is not.
    const int n = infoPlayer::level + 1;
    if (engine::Prefs::getInt(takenKey(n)) != 1 && offeredOn(n)) {
        if (auto* glow = hightLightLoop.get()) glow->play();
        return;
    }
    if (auto* p = parent.get()) p->setActive(false);
}

void giftBox::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* burst = hightLight.get()) burst->play();
    gameObject().setActive(false);
    if (GameManager* run = GameManager::instancerManager.get()) run->isGiftBox = true;
    engine::Prefs::setInt(takenKey(infoPlayer::level + 1), 1);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipBoxGift);
}
