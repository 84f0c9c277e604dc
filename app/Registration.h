#pragma once

// Registers every engine and game component type with the registry, once.
void registerAllComponents();

// Puts every game module's static state back as a fresh process has it.
void resetGameStatics();
