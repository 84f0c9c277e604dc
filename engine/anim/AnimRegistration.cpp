#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) { registry.add<Animator>("Animator"); }

} // namespace engine
