#pragma once
#include "engine/content/ComponentRegistry.h"

// The run folder as one module: its component types, rows and enumerations
// by the names content files use (its statics reset themselves: engine/core/KeptStatic.h).
struct RunModule {
    static void registerComponents(engine::ComponentRegistry& r);
};
