#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI component types, their enumerations and the button call row.
void registerUiComponents(ComponentRegistry& registry);

} // namespace engine
