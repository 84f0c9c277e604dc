/*
 * Holds the enabled emitters and steps them with one shared random source. add and remove keep the
 * list and each emitter's m_system in agreement, and a repeated call changes nothing.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

ParticleSystem::ParticleSystem(World& world) {
    // Drawn in its own statement because the operands of | have no fixed evaluation order, which
    // could swap the halves.
    const uint64_t hi = world.random().nextU32();
    m_random.setSeed((hi << 32) | world.random().nextU32());
    m_emitters.reserve(64);
}

ParticleSystem::~ParticleSystem() {
    // Emitters that outlive the system must not call remove on it.
    for (auto* e : m_emitters) e->m_system = nullptr;
}

void ParticleSystem::add(ParticleEmitter& e) {
    if (e.m_system == this) return;
    e.m_system = this;
    m_emitters.push_back(&e);
}

void ParticleSystem::remove(ParticleEmitter& e) {
    if (e.m_system != this) return;
    e.m_system = nullptr;
    std::erase(m_emitters, &e);
}

void ParticleSystem::animate(double dt) {
    const auto step = static_cast<float>(dt);
    for (size_t i = 0; i < m_emitters.size(); ++i) m_emitters[i]->simulate(step, m_random);
}

size_t ParticleSystem::liveParticles() const {
    size_t n = 0;
    for (auto* e : m_emitters) n += e->particleCount();
    return n;
}

} // namespace engine
