/*
 * Keeps a clip's float samples, derives their 16-bit copy at construction, and finds the peak by
 * scanning the floats.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples) : m_name(std::move(name)), m_samples(std::move(samples)) {
    m_pcm16.resize(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const float s = std::clamp(m_samples[i], -1.0f, 1.0f);
        // Both ends fit: 1.0 gives 32767 and -1.0 gives -32767.
        m_pcm16[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : m_samples) p = std::max(p, std::fabs(s));
    return p;
}

} // namespace engine
