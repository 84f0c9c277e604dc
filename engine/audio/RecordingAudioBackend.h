#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"

namespace engine {

// One entry of the sound record.
struct SoundEvent {
    std::string source;   // the source's label; "listener" for a change of the listener volume
    std::string clip;     // the clip's label (for a stop, of the clip it cut off); empty for volume entries
    std::string action;   // "play", "stop" or "volume"
    bool muted = false;   // play: started while its effective volume was 0
    float volume = 1;     // play: effective volume; volume: the new listener volume
};

// The headless backend: lists every start and every stop, and follows each
// voice's play position by time so a clip that is not looping stops by
// itself at its end, exactly as it would be heard. Given an inner backend
// (the desktop's mixer) it also forwards every call to it, so a run with a
// window reports its sounds too; the answers (isPlaying) stay its own, so a
// run behaves the same with or without a device.
//
// Stops are listed only when the voice was playing; a play that cuts off the
// previous sound of its voice is listed as that play alone.
//
// A steady frame allocates nothing here: labels are stored once and named by
// number, and the record is a ring of fixed size. Left untaken (a desktop run
// without a script) it keeps the newest kCapacity entries; a take that finds
// older ones dropped says so in the log.
class RecordingAudioBackend : public AudioBackend {
public:
    explicit RecordingAudioBackend(std::unique_ptr<AudioBackend> inner = nullptr);

    void play(int voice, const AudioClip& clip, bool loop, float volume, const SoundLabel& label) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    void setVolume(int voice, float volume) override;
    void setMasterVolume(float volume) override;
    void update(double dt) override;
    void release(int voice) override;

    static constexpr size_t kCapacity = size_t{1} << 15;

    // The record since the last take, in order; clears it.
    std::vector<SoundEvent> take();
    // Entries recorded and not yet taken.
    size_t pending() const { return m_size; }
    // As the report lists them: {"source", "clip", "action"} (+ "muted" for a
    // silenced play, "volume" for a listener change).
    static nlohmann::ordered_json toJson(const std::vector<SoundEvent>& events);

    // What a voice is doing now.
    const AudioClip* clipOn(int voice) const;   // null when silent
    double position(int voice) const;           // seconds into the clip
    float effectiveVolume(int voice) const;     // source volume x listener volume; 0 when silent
    float masterVolume() const { return m_master; }
    int playingCount() const;
    AudioBackend* inner() const { return m_inner.get(); }

private:
    enum class Action : uint8_t { Play, Stop, Volume };
    struct Entry {
        uint32_t source, clip; // label ids
        float volume;
        Action action;
        bool muted;
    };
    struct Voice {
        const AudioClip* clip = nullptr;
        bool loop = false;
        float volume = 1;
        double startedAt = 0;
        uint32_t source = 0, clipLabel = 0; // label ids
    };
    struct LabelHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const Voice* playingVoice(int voice) const;
    uint32_t labelId(std::string_view label);
    void record(const Entry& e);

    std::unique_ptr<AudioBackend> m_inner;
    std::map<int, Voice> m_voices;
    std::vector<std::string> m_labels; // by id
    std::unordered_map<std::string, uint32_t, LabelHash, std::equal_to<>> m_labelIds;
    std::unique_ptr<Entry[]> m_ring; // kCapacity entries; the oldest at m_head
    size_t m_head = 0, m_size = 0, m_dropped = 0;
    double m_time = 0;
    float m_master = 1;
};

} // namespace engine
