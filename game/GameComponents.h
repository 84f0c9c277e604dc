#pragma once
#include "engine/content/ComponentRegistry.h"

// Registers every game component type, row and enumeration by the names
// content files use.
void registerGameComponents(engine::ComponentRegistry& r);
