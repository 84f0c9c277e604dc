#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Subsystem.h"

namespace engine {

class RecordingAudioBackend;
class World;

// Ties audio sources to a backend: hands out voices, holds the sound bank
// and the one global listener volume, and moves the backend on each frame by
// the real time the frame took (sound does not slow down with the game).
// Reached as world.system<AudioSystem>(); the backend is the recording twin
// until the desktop sets its mixer.
class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    int order() const override { return -50; }
    void beginFrame(double dt) override;

    // Replaces the backend; what played on the old one stops. The listener
    // volume carries over.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }
    // The backend when it is the recording one (headless runs, tests).
    RecordingAudioBackend* recorder() const;

    SoundBank& bank() { return m_bank; }

    // The global listener volume, 0..1; 0 silences every source.
    void setListenerVolume(float volume);
    float listenerVolume() const { return m_listenerVolume; }

    // A fresh voice id for a source.
    int newVoice() { return ++m_lastVoice; }

    // Voices other than `except` that are playing `clip` now (for sources
    // that cap how many of them sound one clip at once).
    int playingCount(const AudioClip* clip, int except);
    // A source started `clip` on `voice`.
    void notePlay(int voice, const AudioClip* clip);

private:
    World& m_world;
    SoundBank m_bank;
    std::unique_ptr<AudioBackend> m_backend;
    float m_listenerVolume = 1;
    int m_lastVoice = 0;
    struct Started {
        int voice;
        const AudioClip* clip;
    };
    std::vector<Started> m_started; // the last clip each voice started, pruned when silent
    double m_lastTime = 0;
};

} // namespace engine
