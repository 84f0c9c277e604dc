#pragma once
#include "engine/content/ComponentRegistry.h"

namespace engine {
// Registers the audio module's component types (AudioSource).
void registerAudioComponents(ComponentRegistry& registry);
}
