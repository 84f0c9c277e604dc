/*
 * Declares the function that registers the core types with a component registry.
 */
#pragma once
#include "engine/content/ComponentRegistry.h"

void registerGameCoreComponents(engine::ComponentRegistry& r);
