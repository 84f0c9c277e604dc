#pragma once

namespace engine {

class ComponentRegistry;

// Registers the camera and the other component types of engine/view.
void registerViewComponents(ComponentRegistry& registry);

} // namespace engine
