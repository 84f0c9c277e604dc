/*
 * Plays clips on named channels and keeps the game's sound switch. A request names a channel kind
 * and a clip kind; both are looked up in the content's lists, and the clip is then set on the
 * channel's source and started. The switch lives in infoPlayer::onOffSound, and showSwitch carries
 * it to the button's picture and the listener volume. While it is off, clips still start, unheard,
 * and those listed in kCues also show a short text.
 */
#include "game/core/SoundManager.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/content/KindRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/Prefs.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"

void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
    t.field("listInfoTypeAudioSources", &SoundManager::listInfoTypeAudioSources)
        .field("listInfoAudioClip", &SoundManager::listInfoAudioClip)
        .field("imgBtnSound", &SoundManager::imgBtnSound)
        .field("sprOnSound", &SoundManager::sprOnSound)
        .field("sprOffSound", &SoundManager::sprOffSound)
        .field("txtCue", &SoundManager::txtCue);
    t.op("eventOnOffSound", &SoundManager::eventOnOffSound)
        .op("stopSound", &SoundManager::stopSoundByIndex)
        .op("playClick", &SoundManager::playClick);
    t.rule([](const SoundManager& s, engine::RuleReport& r) {
        engine::requireRowPerKind(r, "listInfoTypeAudioSources", s.listInfoTypeAudioSources, kTypeAudioSourceNames,
                                  [](const infoTypeAudioSource& row) { return row.type; });
        engine::requireRowPerKind(r, "listInfoAudioClip", s.listInfoAudioClip, kTypeAudioClipNames,
                                  [](const infoAudioClip& row) { return row.type; });
        for (size_t i = 0; i < s.listInfoAudioClip.size(); ++i)
            if (s.listInfoAudioClip[i].audioClip.empty())
                r.fail("listInfoAudioClip/" + std::to_string(i) + "/audioClip", "must name a clip");
    });
}

// Claims the instance slot, which panels use to reach this service, and applies the stored switch,
// so a game left silent starts silent.
void SoundManager::start() {
    engine::claimInstance(instance, this);
    // Reports name the channels by the names the game calls them.
    for (auto& row : listInfoTypeAudioSources)
        if (auto* src = row.audioSource.get(); src && src->label.empty()) src->label = typeAudioSourceName(row.type);
    onOffSound();
}

engine::AudioSource* SoundManager::getAudioSource(typeAudioSource typeAudio) const {
    for (const auto& row : listInfoTypeAudioSources)
        if (row.type == typeAudio) return row.audioSource.get();
    return nullptr;
}

const engine::ClipName* SoundManager::getAudioClip(typeAudioClip typeClip) const {
    for (const auto& row : listInfoAudioClip)
        if (row.type == typeClip) return &row.audioClip;
    return nullptr;
}

// Clips without an entry in kCues show nothing and leave a cue already on screen alone.
void SoundManager::showCue(typeAudioClip clip) {
    engine::Text* text = txtCue.get();
    if (!text) return;
    for (const Cue& c : kCues) {
        if (c.clip != clip) continue;
        text->showText(c.textId);
        // The text's parent is shown and hidden when it has one, so whatever else that parent
        // holds comes and goes with the line.
        engine::GameObject& shown = text->transform().parent() ? text->transform().parent()->gameObject() : text->gameObject();
        shown.setActive(true);
        // Drops the hide still pending from an earlier cue. Without this, a cue shown 1.0 s after
        // another would vanish at 1.2 s instead of staying until 2.2 s.
        cancelInvoke("hideCue");
        // The callback holds a Ref, not a pointer, because the object may be destroyed before the
        // time is up.
        engine::Ref<engine::GameObject> ref(&shown);
        invoke("hideCue", kCueSeconds, [ref] {
            if (engine::GameObject* o = ref.get()) o->setActive(false);
        });
        return;
    }
}

void SoundManager::runSound(typeAudioSource typeAudio, typeAudioClip typeClip) {
    // Comes before the lookups, so the cue shows even when the channel or the clip has no row.
    if (infoPlayer::onOffSound != 0) showCue(typeClip);
    engine::AudioSource* src = getAudioSource(typeAudio);
    const engine::ClipName* clip = getAudioClip(typeClip);
    if (!src || !clip) return;
    src->label = typeAudioSourceName(typeAudio);
    src->setClip(*clip, typeAudioClipName(typeClip));
    src->play();
}

// Clips are compared by name. False when either row is missing, in which case
// runSoundUnlessPlaying goes on to runSound, which can still show the cue.
bool SoundManager::isPlayingClip(typeAudioSource typeAudio, typeAudioClip typeClip) const {
    const engine::AudioSource* src = getAudioSource(typeAudio);
    const engine::ClipName* clip = getAudioClip(typeClip);
    return src && clip && src->isPlaying() && src->clip.name == clip->name;
}

void SoundManager::runSoundUnlessPlaying(typeAudioSource typeAudio, typeAudioClip typeClip) {
    if (!isPlayingClip(typeAudio, typeClip)) runSound(typeAudio, typeClip);
}

void SoundManager::stopSound(typeAudioSource typeAudio) {
    if (engine::AudioSource* src = getAudioSource(typeAudio)) src->stop();
}

// The picture is optional, but the volume is set either way. Does not store the switch;
// eventOnOffSound does that.
void SoundManager::showSwitch(bool on) {
    if (auto* img = imgBtnSound.get()) img->sprite = on ? sprOnSound : sprOffSound;
    world().system<engine::AudioSystem>().setListenerVolume(on ? 1.0f : 0.0f);
}

void SoundManager::onOffSound() { showSwitch(infoPlayer::onOffSound == 0); }

void SoundManager::eventOnOffSound() {
    if (infoPlayer::onOffSound != 0) {
        showSwitch(true);
        profile::set(infoPlayer::onOffSound, 0);
        // Played last, when the volume is already back at 1, so the click that confirms the switch
        // can be heard.
        runSound(typeAudioSource::audioSourceClick, typeAudioClip::audioClipClick);
    } else {
        showSwitch(false);
        profile::set(infoPlayer::onOffSound, 1);
    }
}
