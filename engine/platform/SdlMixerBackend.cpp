/*
 * Maps the engine's voices onto SDL_mixer channels. open starts SDL audio, then the mixer, and
 * fills the list of free channels; play takes a channel for a voice on first use and looks up the
 * clip's converted chunk. The voice keeps that channel through stop and later plays until release
 * puts it back on the free list. Chunks stay cached until the destructor, which takes things down
 * in the reverse order of open.
 */
#include "engine/platform/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {
// MIX_MAX_VOLUME is 128, so 0.5 gives 64, and 1.2 is first clamped to 1 and gives 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// ALSA prints a dozen lines of its own to stderr when there is no sound card;
// the game says it once ("no audio device"). Its messages go to the
// diagnostic log instead (--verbose shows them). SDL loads the library at
// run time, so it is looked up the same way; without it there is nothing to
// quiet.
[[maybe_unused]] void alsaMessage(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    // Bounded by the buffer: a longer message is cut off, still with its end marker.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::info(std::string("sound library: ") + text + (err ? std::string(": ") + std::strerror(err) : std::string()));
}
void routeAlsaMessagesToTheLog() {
#ifndef __EMSCRIPTEN__
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept open for good, so that the setting outlives SDL's own handle.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(alsaMessage);
#endif
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& problem) {
    // Goes first, because opening the device is what makes the library print its messages.
    routeAlsaMessagesToTheLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no audio device (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        problem = std::string("no audio device (SDL_mixer: ") + Mix_GetError() + ")";
        // Undoes the successful init above, as no backend object exists yet whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    b->m_opened = true;
    // The device may have settled on other values than those asked for; chunkFor converts to what
    // is read back here.
    Mix_QuerySpec(&b->m_frequency, &b->m_format, &b->m_channels);
    b->m_allocated = Mix_AllocateChannels(16);
    // Pushed from high to low because channels are taken from the back: channel 0 is handed out
    // first.
    for (int c = b->m_allocated - 1; c >= 0; --c) b->m_freeChannels.push_back(c);
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    if (!m_opened) return;
    // Playback stops before the chunks go, as the mixer reads their samples while a channel plays.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : m_chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::chunkFor(const AudioClip& clip) {
    auto it = m_chunks.find(&clip);
    if (it != m_chunks.end()) return it->second.chunk;
    Chunk c;
    const auto& pcm = clip.pcm16();
    if (!pcm.empty()) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate(), m_format, static_cast<Uint8>(m_channels),
                              m_frequency) < 0) {
            Log::warning("sound: clip " + clip.name() + " cannot be converted (" + SDL_GetError() + ")");
        } else {
            const size_t bytes = pcm.size() * sizeof(int16_t);
            cvt.len = static_cast<int>(bytes);
            // SDL converts in place and may need len_mult times the input's room: 2000 bytes with
            // a len_mult of 2 take a buffer of 4000.
            c.data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
            std::memcpy(c.data.data(), pcm.data(), bytes);
            cvt.buf = c.data.data();
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                Log::warning("sound: clip " + clip.name() + " cannot be converted (" + SDL_GetError() + ")");
            } else {
                // The converted length can be less than the buffer's size, so the buffer's size
                // would play leftover bytes.
                const Uint32 len = cvt.needed ? static_cast<Uint32>(cvt.len_cvt) : static_cast<Uint32>(bytes);
                // The mixer does not copy these samples. Moving the Chunk into the map keeps the
                // vector's storage in place, so the pointer stays valid.
                c.chunk = Mix_QuickLoad_RAW(c.data.data(), len);
            }
        }
    }
    // Cached even when empty or broken: a clip is converted once, not tried every play.
    return m_chunks.emplace(&clip, std::move(c)).first->second.chunk;
}

int SdlMixerBackend::channelFor(int voice) {
    auto it = m_voiceChannel.find(voice);
    if (it != m_voiceChannel.end()) return it->second;
    if (m_freeChannels.empty()) {
        // Doubles when none is free: 16 become 32, and 16 to 31 join the list with 16 taken next.
        // If the mixer adds none, the caller gets -1 and plays nothing.
        const int grown = Mix_AllocateChannels(m_allocated * 2);
        for (int c = grown - 1; c >= m_allocated; --c) m_freeChannels.push_back(c);
        m_allocated = grown;
        if (m_freeChannels.empty()) return -1;
    }
    const int ch = m_freeChannels.back();
    m_freeChannels.pop_back();
    m_voiceChannel.emplace(voice, ch);
    return ch;
}

void SdlMixerBackend::play(int voice, const AudioClip& clip, bool loop, float volume, const SoundLabel&) {
    const int ch = channelFor(voice);
    if (ch < 0) return;
    // Comes before the chunk lookup, so the voice's old sound ends even when the new clip has
    // nothing to play.
    Mix_HaltChannel(ch);
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    Mix_Volume(ch, mixVolume(volume));
    // The mixer's loop count is the number of repeats: -1 goes on without end, 0 plays once.
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0)
        Log::warning("sound: clip " + clip.name() + " did not start (" + Mix_GetError() + ")");
}

void SdlMixerBackend::stop(int voice) {
    auto it = m_voiceChannel.find(voice);
    if (it != m_voiceChannel.end()) Mix_HaltChannel(it->second);
}

// Mix_Playing also counts paused channels, so a sound held by pauseAll still reports as playing.
bool SdlMixerBackend::isPlaying(int voice) const {
    auto it = m_voiceChannel.find(voice);
    return it != m_voiceChannel.end() && Mix_Playing(it->second) != 0;
}

void SdlMixerBackend::setVolume(int voice, float volume) {
    auto it = m_voiceChannel.find(voice);
    if (it != m_voiceChannel.end()) Mix_Volume(it->second, mixVolume(volume));
}

void SdlMixerBackend::setMasterVolume(float volume) { Mix_MasterVolume(mixVolume(volume)); }

void SdlMixerBackend::release(int voice) {
    auto it = m_voiceChannel.find(voice);
    if (it == m_voiceChannel.end()) return;
    // Silenced before the channel returns to the list, or the old sound could run on with no voice
    // to stop it.
    Mix_HaltChannel(it->second);
    m_freeChannels.push_back(it->second);
    m_voiceChannel.erase(it);
}

void SdlMixerBackend::pauseAll(bool paused) {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

} // namespace engine
