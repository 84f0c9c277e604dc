#include "engine/core/Random.h"

namespace engine {

void Random::setSeed(uint64_t seed) {
    m_state = 0;
    m_inc = (seed << 1u) | 1u;
    nextU32();
    m_state += seed;
    nextU32();
}

uint32_t Random::nextU32() {
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t r;
    do r = nextU32(); while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::value() { return static_cast<float>(nextU32() >> 8) / 16777215.0f; }

float Random::range(float min, float max) {
    const float t = value();
    // This form gives the bounds exactly at t = 0 and 1; the clamp keeps
    // rounding in between from stepping outside them.
    const float v = min * (1.0f - t) + max * t;
    const float lo = min < max ? min : max, hi = min < max ? max : min;
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace engine
