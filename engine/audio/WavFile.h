#pragma once
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Writes a clip as a 16-bit mono WAV file, for listening to a recipe while
// tuning it (any audio player opens it).
class WavFile {
public:
    static bool write(const AudioClip& clip, const std::filesystem::path& file, std::string& error);
};

} // namespace engine
