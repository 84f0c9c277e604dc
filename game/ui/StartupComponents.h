#pragma once
#include "engine/content/ComponentRegistry.h"

// Registers the components of the application's first scene (Init, InitNotification).
void registerStartupComponents(engine::ComponentRegistry& r);
