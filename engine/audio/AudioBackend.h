#pragma once
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// What one start of a sound is called in reports: the source's label (the
// object's name unless the source sets one) and the clip's label (the clip's
// name unless the caller sets one). Backends that only make sound ignore it.
// The views hold only for the call: a backend that keeps a label copies it.
struct SoundLabel {
    std::string_view source;
    std::string_view clip;
};

// Where sounds go: SDL_mixer on the desktop, the recording twin in headless
// runs. Each audio source has one voice, named by a small positive id that the
// audio system hands out; ids are never reused within a run. Everything is
// called on the main thread.
//
// The clip passed to play() outlives the play: clips belong to the sound bank,
// which lives as long as the world, so a backend may keep the reference (and
// pointers into clip.pcm16()) until the voice stops, is played again or is
// released.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on the voice from its first sample. A voice plays one
    // sound at a time: whatever it was playing is cut off. `volume` is the
    // source's own volume (0..1); the master volume applies on top.
    virtual void play(int voice, const AudioClip& clip, bool loop, float volume, const SoundLabel& label) = 0;
    // Stops the voice; harmless when it is silent.
    virtual void stop(int voice) = 0;
    // True from play() until stop(), or until a non-looping clip has played to its end.
    virtual bool isPlaying(int voice) const = 0;
    // The source's volume while its sound plays (0..1).
    virtual void setVolume(int voice, float volume) = 0;
    // The global listener volume (0..1) over every voice; 0 silences everything.
    virtual void setMasterVolume(float volume) = 0;
    // Once per frame, with the real time the frame covered.
    virtual void update(double dt) = 0;
    // The source is gone: stop it and free what the voice holds.
    virtual void release(int voice) { stop(voice); }
};

} // namespace engine
