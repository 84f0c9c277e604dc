#pragma once

namespace engine {

class ComponentRegistry;

// ParticleEmitter, by that name.
void registerParticleComponents(ComponentRegistry& registry);

} // namespace engine
