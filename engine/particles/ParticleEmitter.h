#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/particles/Particle.h"

namespace engine {

class ParticleSystem;
class Random;

// A particle effect. A burst emitter throws `count` particles at once when
// played; a looping one emits `count` particles per second until stopped.
// Particles leave from the emitter's position (within `radius`) inside a
// cone of half-angle `spread` degrees around the emitter's up axis, at
// `speed`, fall with `gravity`, and fade from the start to the end size and
// colour over `lifetime` seconds. They live in world space: moving the
// emitter leaves them where they are. Storage is kept per emitter and reused.
class ParticleEmitter : public Component {
public:
    bool looping = false;
    float count = 10.0f;   // burst size, or particles per second when looping
    float lifetime = 1.0f; // seconds
    float speed = 5.0f;    // world units per second
    float spread = 30.0f;  // degrees from the up axis; 180 is every direction
    float radius = 0.0f;   // particles start within this distance of the emitter
    float startSize = 0.5f;
    float endSize = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 0.0f; // world units per second squared, downwards
    bool playOnAwake = true; // plays at every activation
    int maxParticles = 1000;

    // Starts (or restarts) the effect: a burst emits at once.
    void play();
    // Stops emitting; live particles run out their life.
    void stop();
    // Removes every live particle.
    void clear();
    // Emits n particles now, whether playing or not.
    void emit(int n);
    // A looping emitter that has not been stopped, or a burst with live particles.
    bool isPlaying() const { return m_playing; }
    bool isAlive() const { return m_playing || !m_live.empty(); }
    size_t particleCount() const { return m_live.size(); }

    // The live particles, packed, for drawing.
    std::span<const Particle> particles() const { return m_live; }

    // One simulation step (the particle system calls it in the animate phase).
    void simulate(float dt, Random& random);

    static void describe(TypeBuilder<ParticleEmitter>& t);

    ~ParticleEmitter() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ParticleSystem;
    struct Motion {
        Vec3 velocity;
        float age;
        float lifetime;
    };
    void spawn(int n, Random& random);
    void reserveFor(size_t n);
    Color colorAt(float t) const;

    std::vector<Particle> m_live;  // what the renderer reads
    std::vector<Motion> m_motion;  // same order as m_live
    ParticleSystem* m_system = nullptr;
    double m_emitDebt = 0; // particles owed to a looping emission
    bool m_playing = false;
};

} // namespace engine
