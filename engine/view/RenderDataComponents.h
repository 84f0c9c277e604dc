#pragma once

namespace engine {

class ComponentRegistry;

// Registers the renderable data components (MeshRenderer, MaterialSet,
// MaterialSwitcher) and their enumerations.
void registerRenderDataComponents(ComponentRegistry& registry);

} // namespace engine
