#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

class JsonReader;

// How to synthesise one clip: layers of oscillators mixed together. The
// format is described in docs/sound-format.md. Synthesis is a pure function
// of the recipe, so the same recipe gives the same samples every time.
struct SoundRecipe {
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    enum class Sweep { Exponential, Linear };

    struct Envelope {
        double attack = 0.005, decay = 0.0, sustain = 1.0, release = 0.01;
        double curve = 1.0; // the level is raised to this power: > 1 sounds more percussive
    };
    struct Vibrato {
        double rate = 0;  // Hz
        double depth = 0; // semitones
    };
    struct Repeat {
        int count = 1;
        double interval = 0; // seconds between starts
        double gain = 1;     // volume factor from one repeat to the next
        double pitch = 1;    // frequency factor from one repeat to the next
    };
    struct Layer {
        Wave wave = Wave::Sine;
        double freq = 440;                // Hz; for noise, how often a new value is drawn (0: every sample)
        std::optional<double> freqEnd;    // swept to over each note
        Sweep sweep = Sweep::Exponential;
        double start = 0;                 // seconds from the clip's start
        double length = 0;                // seconds, one note (or the whole arpeggio with notes)
        double volume = 1;
        double duty = 0.5;                // square waves
        Envelope envelope;
        Vibrato vibrato;
        double lowpass = 0, lowpassEnd = 0; // one-pole cut-offs in Hz; 0 = off
        double highpass = 0;
        std::vector<double> notes;        // arpeggio: semitone offsets, one note after another
        double noteLength = 0;            // seconds per note (default: length / notes)
        Repeat repeat;
        uint32_t seed = 0;                // noise; 0 until parse() derives one from the clip name and layer index

        double noteSeconds() const;       // length of one note
        double span() const;              // start to the end of the last repeat
    };

    std::string name;
    double volume = 1;
    std::optional<double> duration;       // pads with silence or cuts; default: the longest layer's end
    std::optional<double> normalize;      // scale so the loudest sample has this level
    std::vector<Layer> layers;

    static constexpr double kMaxSeconds = 30.0;

    // Reads one recipe. On a problem returns nothing and adds it to `out`
    // under its JSON Pointer (below `path`, the recipe's own).
    static std::optional<SoundRecipe> parse(const nlohmann::ordered_json& j, const std::string& name, const std::string& path,
                                            JsonReader& out);

    double seconds() const;
    AudioClip synthesize() const;
};

} // namespace engine
