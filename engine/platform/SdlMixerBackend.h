#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: each audio source that plays gets a mixing
// channel of its own (kept while the source lives), the listener volume is
// the mixer's master volume, and each clip is converted to the device's
// format once and kept as a chunk.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the audio device; null, with `problem` saying why, when there is none.
    static std::unique_ptr<SdlMixerBackend> open(std::string& problem);
    ~SdlMixerBackend() override;

    void play(int voice, const AudioClip& clip, bool loop, float volume, const SoundLabel& label) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setMasterVolume(float volume) override;
    void update(double dt) override {}
    void release(int voice) override;
    // Holds every channel where it is (the game's pause), or lets them play on.
    void pauseAll(bool paused);

    int allocatedChannels() const { return m_allocated; }
    size_t cachedClips() const { return m_chunks.size(); }

private:
    SdlMixerBackend() = default;
    struct Chunk {
        std::vector<uint8_t> data; // the converted samples the chunk points into
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelFor(int voice);

    int m_frequency = 44100;
    uint16_t m_format = 0;
    int m_channels = 2;
    int m_allocated = 0;
    std::unordered_map<int, int> m_voiceChannel;
    std::vector<int> m_freeChannels;
    std::unordered_map<const AudioClip*, Chunk> m_chunks;
    bool m_opened = false;
};

} // namespace engine
