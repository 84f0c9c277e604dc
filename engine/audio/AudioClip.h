#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A mono sound at 44100 Hz. Samples are floats in -1..1, with a 16-bit copy
// made once for backends that want integers. A clip never changes after it
// is made, and its sample buffers stay where they are for its whole life, so
// a backend may keep pointers into them while the clip's owner lives.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string name, std::vector<float> samples);

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const { return m_samples; }
    const std::vector<int16_t>& pcm16() const { return m_pcm16; }
    size_t sampleCount() const { return m_samples.size(); }
    int sampleRate() const { return kSampleRate; }
    double duration() const { return static_cast<double>(m_samples.size()) / kSampleRate; }
    // Largest absolute sample value.
    float peak() const;

private:
    std::string m_name;
    std::vector<float> m_samples;
    std::vector<int16_t> m_pcm16;
};

} // namespace engine
