/*
 * Lets a component registry create particle emitters by name, through one registration call.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

void registerParticleComponents(ComponentRegistry& registry) { registry.add<ParticleEmitter>("ParticleEmitter"); }

} // namespace engine
