#pragma once

// Registers every engine and game component type with the registry, once.
void registerAllComponents();
