/*
 * Spawns, moves and retires the particles of one effect. Enabling joins the ParticleSystem, which
 * then calls simulate at each animate step. play and emit both go through spawn and need the
 * system's random source, so they do nothing until the emitter has joined. m_live and m_motion are
 * parallel arrays: an index means the same particle in both, so every addition or removal must
 * touch both.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/content/RuleReport.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {

// Gives a unit vector around +y. At 180 degrees cos(half) is -1, so cosTheta spans -1 to 1 and
// covers the whole sphere; at 0 it is always straight up.
Vec3 directionInCone(float halfAngleDegrees, Random& r) {
    const float half = std::clamp(halfAngleDegrees, 0.0f, 180.0f) * kDeg2Rad;
    // Uniform over the spherical cap: cos(theta) uniform in [cos(half), 1].
    const float cosTheta = 1.0f - r.value() * (1.0f - std::cos(half));
    // Rounding can push the difference just below zero, where the square root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = r.value() * 2.0f * kPi;
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

// The system keeps a plain pointer to each emitter, so it must be dropped before the memory goes.
ParticleEmitter::~ParticleEmitter() {
    if (m_system) m_system->remove(*this);
}

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("looping", &ParticleEmitter::looping);
    t.field("count", &ParticleEmitter::count);
    t.field("lifetime", &ParticleEmitter::lifetime);
    t.field("speed", &ParticleEmitter::speed);
    t.field("spread", &ParticleEmitter::spread);
    t.field("radius", &ParticleEmitter::radius);
    t.field("startSize", &ParticleEmitter::startSize);
    t.field("endSize", &ParticleEmitter::endSize);
    t.field("startColor", &ParticleEmitter::startColor);
    t.field("endColor", &ParticleEmitter::endColor);
    t.field("gravity", &ParticleEmitter::gravity);
    t.field("playOnAwake", &ParticleEmitter::playOnAwake);
    t.field("maxParticles", &ParticleEmitter::maxParticles);
    // The negated comparisons also refuse NaN, for which every ordered comparison is false.
    t.rule([](const ParticleEmitter& e, RuleReport& r) {
        if (!(e.count >= 0)) r.fail("count", "must not be negative");
        if (!(e.lifetime > 0)) r.fail("lifetime", "must be above 0 seconds");
        if (!(e.spread >= 0 && e.spread <= 180)) r.fail("spread", "must be 0 to 180 degrees");
        if (!(e.radius >= 0)) r.fail("radius", "must not be negative");
        if (!(e.startSize >= 0)) r.fail("startSize", "must not be negative");
        if (!(e.endSize >= 0)) r.fail("endSize", "must not be negative");
        if (e.maxParticles < 0) r.fail("maxParticles", "must not be negative");
    });
    t.op("play", &ParticleEmitter::play);
    t.op("stop", &ParticleEmitter::stop);
    t.op("clear", &ParticleEmitter::clear);
    t.op("emit", &ParticleEmitter::emit);
}

void ParticleEmitter::onEnable() {
    // Joining comes first, since play returns at once while m_system is null.
    world().system<ParticleSystem>().add(*this);
    if (playOnAwake) play();
}

void ParticleEmitter::onDisable() {
    if (m_system) m_system->remove(*this);
    // A pooled effect starts clean at its next activation.
    m_playing = false;
    m_emitDebt = 0;
    clear();
}

void ParticleEmitter::play() {
    // Only a running emitter is stepped; an inactive one shows nothing.
    if (!m_system) return;
    m_playing = true;
    m_emitDebt = 0;
    if (looping) {
        // 20 particles a second living 1.5 s keep about 30 alive, so 32 are reserved, within
        // maxParticles.
        reserveFor(static_cast<size_t>(std::ceil(std::max(0.0f, count) * std::max(0.0f, lifetime))) + 2);
    } else {
        const int n = static_cast<int>(std::lround(std::max(0.0f, count)));
        // Particles left from an earlier play stay, so the burst needs room on top of them.
        reserveFor(m_live.size() + static_cast<size_t>(n));
        spawn(n, m_system->random());
        // A burst that spawned nothing, as with a count of 0, ends here instead of reading as
        // playing until the next step.
        if (m_live.empty()) m_playing = false;
    }
}

void ParticleEmitter::stop() {
    m_playing = false;
    m_emitDebt = 0;
}

void ParticleEmitter::clear() {
    m_live.clear();
    m_motion.clear();
    // A burst plays only as long as it has live particles; a looping emitter goes on emitting
    // after a clear.
    if (!looping) m_playing = false;
}

void ParticleEmitter::emit(int n) {
    if (!m_system || n <= 0) return;
    reserveFor(m_live.size() + static_cast<size_t>(n));
    spawn(n, m_system->random());
}

void ParticleEmitter::reserveFor(size_t n) {
    n = std::min(n, static_cast<size_t>(std::max(0, maxParticles)));
    if (m_live.capacity() < n) {
        m_live.reserve(n);
        m_motion.reserve(n);
    }
}

Color ParticleEmitter::colorAt(float t) const {
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t), lerp(startColor.b, endColor.b, t),
            lerp(startColor.a, endColor.a, t)};
}

void ParticleEmitter::spawn(int n, Random& random) {
    const size_t room = static_cast<size_t>(std::max(0, maxParticles));
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    // With 990 live and a maxParticles of 1000, a request for 50 adds 10 and drops the rest.
    for (int i = 0; i < n && m_live.size() < room; ++i) {
        const Vec3 dir = rotation * directionInCone(spread, random);
        Vec3 at = origin;
        // The cube root spreads points evenly through the ball: a draw of 0.125 lands at half the
        // radius, and that inner ball holds an eighth of the volume.
        if (radius > 0) at += directionInCone(180.0f, random) * (radius * std::cbrt(random.value()));
        m_live.push_back(Particle{at, startSize, startColor});
        // Speed and lifetime are fixed at birth, whereas simulate reads gravity, sizes and colours
        // from the emitter at each step.
        m_motion.push_back(Motion{dir * speed, 0.0f, lifetime});
    }
}

void ParticleEmitter::simulate(float dt, Random& random) {
    // Survivors are packed towards the front in their old order. If the second of three dies, the
    // third moves to slot 1 and the resize leaves two.
    size_t out = 0;
    for (size_t i = 0; i < m_live.size(); ++i) {
        Motion m = m_motion[i];
        m.age += dt;
        // Past this test the lifetime is above the age, so a zero lifetime never reaches the
        // division below; a NaN ends the particle too.
        if (!(m.age < m.lifetime)) continue;
        Particle p = m_live[i];
        // Velocity changes before position, so this step's movement already includes this step's
        // gravity.
        m.velocity.y -= gravity * dt;
        p.position += m.velocity * dt;
        const float t = m.age / m.lifetime;
        p.size = lerp(startSize, endSize, t);
        p.color = colorAt(t);
        m_live[out] = p;
        m_motion[out] = m;
        ++out;
    }
    m_live.resize(out);
    m_motion.resize(out);

    if (m_playing && looping) {
        // A count of 25 with steps of 0.02 s owes half a particle each time, so one leaves every
        // second step. The small allowance keeps a sum that rounds to just under 1 from slipping a
        // step.
        m_emitDebt += static_cast<double>(std::max(0.0f, count)) * dt;
        const auto n = static_cast<int>(std::floor(m_emitDebt + 1e-6));
        if (n > 0) {
            m_emitDebt -= n;
            // Spawning follows the movement loop, so new particles are first drawn at their start
            // position and age from the next step.
            spawn(n, random);
        }
    }
    if (m_playing && !looping && m_live.empty()) m_playing = false;
}

} // namespace engine
