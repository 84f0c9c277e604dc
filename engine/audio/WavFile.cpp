/*
 * Stores a clip's 16-bit samples as a RIFF/WAVE file, a 44-byte header followed by the sample
 * data, splitting numbers into bytes low end first so the result doesn't depend on the machine's
 * byte order.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <fstream>

namespace engine {
namespace {

void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff), static_cast<char>((v >> 16) & 0xff),
                       static_cast<char>(v >> 24)};
    out.write(b, 4);
}

} // namespace

bool WavFile::write(const AudioClip& clip, const std::filesystem::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(clip.pcm16().size() * 2);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data
    // chunk's header, then the samples. 100 samples make dataBytes 200 and this 236.
    put32(out, 36 + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, AudioClip::kSampleRate);
    put32(out, AudioClip::kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : clip.pcm16()) put16(out, static_cast<uint16_t>(s));
    if (!out) {
        error = file.string() + ": write failed";
        return false;
    }
    return true;
}

} // namespace engine
