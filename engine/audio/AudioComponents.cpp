#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {
void registerAudioComponents(ComponentRegistry& registry) { registry.add<AudioSource>("AudioSource"); }
}
