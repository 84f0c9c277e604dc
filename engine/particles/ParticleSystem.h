#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Subsystem.h"

namespace engine {

class ParticleEmitter;
class World;

// Steps every active emitter in the animate phase, in the order they were
// enabled. Its random source is seeded once from the world's, so a run with
// a given seed shows the same particles headless and in a window, and
// tuning an effect never shifts the game's own random draws.
class ParticleSystem : public Subsystem {
public:
    explicit ParticleSystem(World& world);
    ~ParticleSystem() override;

    void animate(double dt) override;

    Random& random() { return m_random; }
    void setSeed(uint64_t seed) { m_random.setSeed(seed); }

    // Active emitters, for the renderer.
    const std::vector<ParticleEmitter*>& emitters() const { return m_emitters; }
    size_t liveParticles() const;

private:
    friend class ParticleEmitter;
    void add(ParticleEmitter& e);
    void remove(ParticleEmitter& e);

    std::vector<ParticleEmitter*> m_emitters;
    Random m_random;
};

} // namespace engine
