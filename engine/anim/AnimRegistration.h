#pragma once

namespace engine {
class ComponentRegistry;

// Registers the Animator component, and with the content validator the
// check of every content/anim file and the names a controller field may hold.
void registerAnimComponents(ComponentRegistry& registry);
} // namespace engine
