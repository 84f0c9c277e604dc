#pragma once
#include <cstdint>

namespace engine {

// Seedable random source with a fixed algorithm (PCG32), so the same seed
// gives the same run on every machine and compiler.
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { setSeed(seed); }
    void setSeed(uint64_t seed);
    uint32_t nextU32();
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max], both bounds included.
    float range(float min, float max);
    // Float in [0, 1].
    float value();

private:
    uint64_t m_state = 0;
    uint64_t m_inc = 0;
};

} // namespace engine
