#pragma once

namespace engine {
class ComponentRegistry;

// Registers the Animator component.
void registerAnimComponents(ComponentRegistry& registry);
} // namespace engine
