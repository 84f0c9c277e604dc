/*
 * Turns an object's clip name, volume and labels into calls on the audio system's backend. play()
 * resolves the name in the sound bank, takes a voice id on first need, checks the instance cap,
 * starts the clip and notes it with the system. The voice is kept between plays and given back in
 * onDestroy(); until the first play it is 0, and the calls that need a voice are skipped.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("label", &AudioSource::label)
        .field("maxInstances", &AudioSource::maxInstances);
    t.op("play", &AudioSource::play).op("stop", &AudioSource::stop);
}

AudioSystem& AudioSource::system() const { return world().system<AudioSystem>(); }

const std::string& AudioSource::sourceLabel() const { return label.empty() ? gameObject().name() : label; }

const AudioClip* AudioSource::resolvedClip() const { return clip.empty() ? nullptr : system().bank().clip(clip.name); }

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on " + gameObject().path() + ": cannot play while inactive or disabled");
        return;
    }
    AudioSystem& audio = system();
    if (clip.empty()) {
        // Nothing to play; as with any new sound, the old one is cut off.
        if (m_voice) audio.backend().stop(m_voice);
        return;
    }
    const AudioClip* c = audio.bank().clip(clip.name);
    if (!c) {
        Log::warning("AudioSource on " + gameObject().path() + ": no clip named \"" + clip.name + "\" in the sound bank");
        return;
    }
    // The id is needed before the cap check, which leaves this source's own voice out of the
    // count. With maxInstances 3, a source may restart while two others sound the clip, but not
    // while three do.
    if (!m_voice) m_voice = audio.newVoice();
    if (maxInstances > 0 && audio.playingCount(c, m_voice) >= maxInstances) return;
    // Clamped here as well as in setVolume(), since the public field can be set directly.
    audio.backend().play(m_voice, *c, loop, std::clamp(volume, 0.0f, 1.0f), SoundLabel{sourceLabel(), clipLabel()});
    audio.notePlay(m_voice, c);
}

void AudioSource::stop() {
    if (m_voice) system().backend().stop(m_voice);
}

bool AudioSource::isPlaying() const { return m_voice && system().backend().isPlaying(m_voice); }

void AudioSource::setClip(ClipName c, std::string clipLabel) {
    clip = std::move(c);
    // A call without a label clears the previous one, so reports go back to the clip's name.
    m_clipLabel = std::move(clipLabel);
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (m_voice) system().backend().setVolume(m_voice, volume);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    if (m_voice) system().backend().release(m_voice);
    m_voice = 0;
}

} // namespace engine
