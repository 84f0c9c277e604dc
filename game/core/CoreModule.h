#pragma once
#include "engine/content/ComponentRegistry.h"

// The core folder as one module: its component types, rows and enumerations
// by the names content files use (its statics reset themselves: engine/core/KeptStatic.h).
struct CoreModule {
    static void registerComponents(engine::ComponentRegistry& r);
};
