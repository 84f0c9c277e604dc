#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/infoAudioClip.h"
#include "game/core/infoTypeAudioSource.h"

// The run scene's sound service: plays a clip on a named channel and owns the
// game-wide sound switch (infoPlayer.onOffSound, 0 on, 1 off), which works
// through the global listener volume so it silences every source.
class SoundManager : public engine::Component {
public:
    static inline engine::InstanceSlot<SoundManager> instance{engine::ClaimStep::WhenFirstEnabled};

    std::vector<infoTypeAudioSource> listInfoTypeAudioSources;
    std::vector<infoAudioClip> listInfoAudioClip;
    engine::Ref<engine::Image> imgBtnSound;
    engine::SpriteName sprOnSound;
    engine::SpriteName sprOffSound;
    // While the sound is off, a sound that tells the player something shows
    // this short line instead (kCues), for kCueSeconds.
    engine::Ref<engine::Text> txtCue;
    static constexpr double kCueSeconds = 1.2;
    struct Cue {
        typeAudioClip clip;
        const char* textId;
    };
    static constexpr Cue kCues[] = {
        {typeAudioClip::audioClipDie, "cue.hit"},           {typeAudioClip::audioClipStartBattleCastle, "cue.siege"},
        {typeAudioClip::audiClipGate, "cue.gate"},          {typeAudioClip::audioClipKey, "cue.key"},
        {typeAudioClip::audioClipConnectAllies, "cue.allies"}, {typeAudioClip::audioClipFlash, "cue.boost"},
        {typeAudioClip::audioClipJump, "cue.jump"},
    };

    void start() override;

    // Puts the clip on the channel's player and starts it from the beginning,
    // cutting off what that channel was playing. Unknown channel or clip: nothing.
    void runSound(typeAudioSource typeAudio, typeAudioClip typeClip);
    // As runSound, but leaves the channel alone while it is still playing this
    // very clip: a burst of the same event (ten allies joining in a few
    // frames) is heard as whole sounds, not as one restarted over and over.
    void runSoundUnlessPlaying(typeAudioSource typeAudio, typeAudioClip typeClip);
    // The channel is playing this clip now.
    bool isPlayingClip(typeAudioSource typeAudio, typeAudioClip typeClip) const;
    void stopSound(typeAudioSource typeAudio);
    // First row of that kind, in list order; null when none.
    engine::AudioSource* getAudioSource(typeAudioSource typeAudio) const;
    const engine::ClipName* getAudioClip(typeAudioClip typeClip) const;

    // The sound button: flips the switch; the click is heard only when the
    // sound comes back on.
    void eventOnOffSound();
    // The click every button plays first; bindable, for buttons whose own
    // operation has no sound of its own.
    void playClick() { runSound(typeAudioSource::audioSourceClick, typeAudioClip::audioClipClick); }

    // Bindable forms for content (a button that plays or stops one channel).
    void stopSoundByIndex(int typeAudio) { stopSound(static_cast<typeAudioSource>(typeAudio)); }

    static void describe(engine::TypeBuilder<SoundManager>& t);

private:
    // Applies the stored switch without changing it.
    void onOffSound();
    void showSwitch(bool on);
    void showCue(typeAudioClip clip);
};
