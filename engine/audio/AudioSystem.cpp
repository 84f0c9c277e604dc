/*
 * Owns the backend and keeps the state that must outlast a change of backend: the listener volume
 * and the last voice id. It also lists which clip each voice last started, which playingCount()
 * checks against the backend to apply the sources' caps. Sources report their starts through
 * notePlay(); ends are found by asking isPlaying().
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world)
    : m_world(world), m_backend(std::make_unique<RecordingAudioBackend>()), m_lastTime(world.unscaledTime()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::beginFrame(double) {
    const double now = m_world.unscaledTime();
    m_backend->update(now - m_lastTime);
    m_lastTime = now;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    // Ids run from 1 without gaps, so this reaches each voice handed out. Sources keep their ids
    // and use them on the new backend.
    for (int v = 1; v <= m_lastVoice; ++v) m_backend->stop(v);
    m_started.clear();
    m_backend = std::move(backend);
    m_backend->setMasterVolume(m_listenerVolume);
}

int AudioSystem::playingCount(const AudioClip* clip, int except) {
    std::erase_if(m_started, [this](const Started& s) { return !m_backend->isPlaying(s.voice); });
    int n = 0;
    for (const Started& s : m_started) n += s.clip == clip && s.voice != except;
    return n;
}

void AudioSystem::notePlay(int voice, const AudioClip* clip) {
    if (m_started.capacity() == 0) m_started.reserve(64);
    // Keeps one entry per voice, so a restarted source is not counted twice.
    std::erase_if(m_started, [voice](const Started& s) { return s.voice == voice; });
    m_started.push_back({voice, clip});
}

RecordingAudioBackend* AudioSystem::recorder() const { return dynamic_cast<RecordingAudioBackend*>(m_backend.get()); }

void AudioSystem::setListenerVolume(float volume) {
    m_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    m_backend->setMasterVolume(m_listenerVolume);
}

} // namespace engine
