#pragma once
#include "engine/content/ComponentRegistry.h"

// The meta folder as one module: its component types, rows and enumerations
// by the names content files use, and the static state it keeps across worlds.
struct MetaModule {
    static void registerComponents(engine::ComponentRegistry& r);
    // Back to the state of a fresh process; called when an Application starts
    // and by the test fixtures.
    static void resetStatics();
};
