/*
 * Checks JSON sound recipes and renders them into clips. parse() reads the recipe's own fields,
 * then its layers through parseLayer(); both use Reader, which reports only its first failure, so
 * a broken recipe yields one problem and no result. synthesize() sizes a buffer from seconds(),
 * lets renderLayer() add each layer into it, then applies volume, normalisation and a final clamp.
 * Random values come from seeds kept in the layers, so a recipe gives the same noise at each
 * rendering.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "engine/content/JsonReader.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kNyquist = AudioClip::kSampleRate / 2.0;

const char* kindOf(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a text";
    case json::value_t::boolean: return "a boolean";
    default: return "a number";
    }
}

// Drops trailing zeros from six decimals: "0.500000" becomes "0.5". For 100 the point stops the
// loop, and then goes too.
std::string number(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Reads the fields of one JSON object, checking kinds, ranges and that no
// unknown key slipped in (a misspelt key would otherwise be silently ignored).
class Reader {
public:
    // Holds references to `obj` and `out`, which must outlive the reader. After a failure here
    // has() answers false, so the field reads that follow do nothing.
    Reader(const json& obj, std::string path, JsonReader& out) : m_obj(obj), m_path(std::move(path)), m_out(out) {
        if (!obj.is_object()) fail(m_path, std::string("must be an object, not ") + kindOf(obj));
    }
    bool ok() const { return m_ok; }
    const std::string& path() const { return m_path; }

    // Notes the key even when it is absent, because noOtherKeys() treats a key that was not asked
    // for as unknown. A true result also guards the m_obj[key] reads below: a const JSON object
    // must not be indexed with a missing key.
    bool has(const char* key) {
        m_known.emplace_back(key);
        return m_ok && m_obj.contains(key);
    }
    void num(const char* key, double& out, double lo, double hi) {
        if (!has(key)) return;
        readNumber(m_obj[key], at(key), out, lo, hi);
    }
    void numOpt(const char* key, std::optional<double>& out, double lo, double hi) {
        if (!has(key)) return;
        double v = 0;
        if (readNumber(m_obj[key], at(key), v, lo, hi)) out = v;
    }
    void integer(const char* key, int& out, int lo, int hi) {
        if (!has(key)) return;
        const json& v = m_obj[key];
        // A value written as 3.0 is stored as floating point and rejected, though it is whole.
        if (!v.is_number_integer()) return fail(at(key), std::string("must be a whole number, not ") + kindOf(v));
        const long long x = v.get<long long>();
        if (x < lo || x > hi) return fail(at(key), "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = static_cast<int>(x);
    }
    template <class E>
    void choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> options) {
        if (!has(key)) return;
        const json& v = m_obj[key];
        std::string names;
        for (auto& [n, e] : options) names += (names.empty() ? "" : ", ") + std::string(n);
        if (!v.is_string()) return fail(at(key), std::string("must be a text (") + names + "), not " + kindOf(v));
        for (auto& [n, e] : options)
            if (v.get<std::string>() == n) {
                out = e;
                return;
            }
        fail(at(key), "unknown value \"" + v.get<std::string>() + "\" (expected " + names + ")");
    }
    const json* object(const char* key) {
        if (!has(key)) return nullptr;
        if (!m_obj[key].is_object()) {
            fail(at(key), std::string("must be an object, not ") + kindOf(m_obj[key]));
            return nullptr;
        }
        return &m_obj[key];
    }
    const json* array(const char* key) {
        if (!has(key)) return nullptr;
        if (!m_obj[key].is_array()) {
            fail(at(key), std::string("must be an array, not ") + kindOf(m_obj[key]));
            return nullptr;
        }
        return &m_obj[key];
    }
    // Call after reading every field.
    void noOtherKeys() {
        if (!m_ok) return;
        for (auto it = m_obj.begin(); it != m_obj.end(); ++it)
            if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end()) {
                std::string known;
                for (auto& k : m_known) known += (known.empty() ? "" : ", ") + k;
                return fail(at(it.key().c_str()), "unknown key (known keys: " + known + ")");
            }
    }
    std::string at(const std::string& key) const { return JsonReader::at(m_path, key); }
    bool readNumber(const json& v, const std::string& where, double& out, double lo, double hi) {
        if (!v.is_number()) {
            fail(where, std::string("must be a number, not ") + kindOf(v));
            return false;
        }
        const double x = v.get<double>();
        if (!std::isfinite(x) || x < lo || x > hi) {
            fail(where, number(x) + " is out of range (" + number(lo) + " to " + number(hi) + ")");
            return false;
        }
        out = x;
        return true;
    }
    // The first problem of a recipe is reported; what follows from it would only repeat it.
    void fail(const std::string& where, const std::string& why) {
        if (!m_ok) return;
        m_ok = false;
        m_out.problem(where, why);
    }
    JsonReader& out() { return m_out; }

private:
    const json& m_obj;
    std::string m_path;
    JsonReader& m_out;
    std::vector<std::string> m_known;
    bool m_ok = true;
};

// FNV-1a, wrapping modulo 2^32. Unlike std::hash its result is fixed, so seeds made from names do
// not change between platforms.
uint32_t fnv1a(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

bool parseLayer(const json& j, const std::string& path, SoundRecipe::Layer& l, JsonReader& error) {
    using W = SoundRecipe::Wave;
    using S = SoundRecipe::Sweep;
    Reader r(j, path, error);
    r.choice<W>("wave", l.wave, {{"sine", W::Sine}, {"square", W::Square}, {"saw", W::Saw}, {"triangle", W::Triangle}, {"noise", W::Noise}});
    // The wave must be read before this line because it picks the lower limit: noise may have 0,
    // for which renderLayer() draws a new value each sample.
    r.num("freq", l.freq, l.wave == W::Noise ? 0.0 : 1.0, kNyquist);
    r.numOpt("freqEnd", l.freqEnd, 1.0, kNyquist);
    r.choice<S>("sweep", l.sweep, {{"exp", S::Exponential}, {"linear", S::Linear}});
    r.num("start", l.start, 0, SoundRecipe::kMaxSeconds);
    r.num("length", l.length, 0, SoundRecipe::kMaxSeconds);
    r.num("volume", l.volume, 0, 4);
    r.num("duty", l.duty, 0.01, 0.99);
    if (const json* e = r.object("envelope")) {
        Reader er(*e, r.at("envelope"), error);
        er.num("attack", l.envelope.attack, 0, SoundRecipe::kMaxSeconds);
        er.num("decay", l.envelope.decay, 0, SoundRecipe::kMaxSeconds);
        er.num("sustain", l.envelope.sustain, 0, 1);
        er.num("release", l.envelope.release, 0, SoundRecipe::kMaxSeconds);
        er.num("curve", l.envelope.curve, 0.1, 10);
        er.noOtherKeys();
        // The nested reader has its own failure flag, which `r` does not see. The same holds for
        // vibrato and repeat.
        if (!er.ok()) return false;
    }
    if (const json* v = r.object("vibrato")) {
        Reader vr(*v, r.at("vibrato"), error);
        vr.num("rate", l.vibrato.rate, 0, 100);
        vr.num("depth", l.vibrato.depth, 0, 24);
        vr.noOtherKeys();
        if (!vr.ok()) return false;
    }
    r.num("lowpass", l.lowpass, 0, kNyquist);
    r.num("lowpassEnd", l.lowpassEnd, 0, kNyquist);
    r.num("highpass", l.highpass, 0, kNyquist);
    if (const json* n = r.array("notes")) {
        if (n->empty()) r.fail(r.at("notes"), "must list at least one note");
        for (size_t i = 0; i < n->size() && r.ok(); ++i) {
            double semis = 0;
            if (r.readNumber((*n)[i], JsonReader::at(r.at("notes"), i), semis, -48, 48)) l.notes.push_back(semis);
        }
    }
    r.num("noteLength", l.noteLength, 0, SoundRecipe::kMaxSeconds);
    if (const json* rep = r.object("repeat")) {
        Reader rr(*rep, r.at("repeat"), error);
        rr.integer("count", l.repeat.count, 1, 256);
        rr.num("interval", l.repeat.interval, 0, SoundRecipe::kMaxSeconds);
        rr.num("gain", l.repeat.gain, 0, 4);
        rr.num("pitch", l.repeat.pitch, 0.1, 10);
        rr.noOtherKeys();
        if (!rr.ok()) return false;
    }
    // 0 means no seed was given, since a file may only use 1 and up; parse() then derives one.
    int seed = 0;
    r.integer("seed", seed, 1, 1 << 30);
    l.seed = static_cast<uint32_t>(seed);
    r.noOtherKeys();
    if (!r.ok()) return false;

    // Comes after noOtherKeys(), so a misspelt "wav" is reported as an unknown key and not as a
    // missing wave.
    if (!j.contains("wave")) return r.fail(r.at("wave"), "missing (sine, square, saw, triangle or noise)"), false;
    // With notes, either length or noteLength will do, because noteSeconds() can share the length
    // out. Without notes, noteLength has no effect.
    if (l.length <= 0 && !(l.notes.size() && l.noteLength > 0))
        return r.fail(r.at("length"), "missing or zero: a layer needs a length in seconds (or notes with a noteLength)"), false;
    if (l.span() > SoundRecipe::kMaxSeconds)
        return r.fail(path, "ends at " + number(l.span()) + " s, past the limit of " + number(SoundRecipe::kMaxSeconds) + " s"), false;
    if (l.repeat.count > 1 && l.repeat.interval <= 0)
        return r.fail(JsonReader::at(r.at("repeat"), "interval"), "must be more than 0 when count is more than 1"), false;
    return true;
}

// Level of an ADSR envelope at time t into a note of length `len`.
double envelopeAt(const SoundRecipe::Envelope& e, double t, double len) {
    // The level before the release. With attack 0.1, decay 0.1 and sustain 0.5, t = 0.15 gives 1 -
    // 0.5 * 0.5 = 0.75. Zero attack starts at full level, and the strict < keeps a zero decay from
    // being divided by.
    auto shape = [&](double x) {
        if (x <= e.attack) return e.attack > 0 ? x / e.attack : 1.0;
        x -= e.attack;
        if (x < e.decay) return 1.0 - (1.0 - e.sustain) * (x / e.decay);
        return e.sustain;
    };
    // The release is the tail of the note, not an extension of it. With the same envelope, a 0.5 s
    // note and a release of 0.2, the fade starts at 0.3 from the level reached there, 0.5; t = 0.4
    // gives 0.5 * 0.1 / 0.2 = 0.25.
    const double rel = std::min(e.release, len);
    const double relStart = len - rel;
    double level = t < relStart ? shape(t) : (rel > 0 ? shape(relStart) * std::max(0.0, (len - t) / rel) : 0.0);
    if (e.curve != 1.0) level = std::pow(level, e.curve);
    return level;
}

// The share of the gap to its input that the filter closes in one sample, about 0.133 at 1000 Hz.
double onePoleCoefficient(double cutoff) { return 1.0 - std::exp(-kTwoPi * cutoff / AudioClip::kSampleRate); }

// Adds to `out` and skips positions past its end, as happens when the recipe's duration is shorter
// than the layer. Oscillator and filter state is new for each repeat but shared by its notes, so
// the phase runs on from note to note.
void renderLayer(const SoundRecipe::Layer& l, uint32_t seed, std::vector<float>& out) {
    using W = SoundRecipe::Wave;
    const double sr = AudioClip::kSampleRate;
    const std::vector<double> notes = l.notes.empty() ? std::vector<double>{0.0} : l.notes;
    const double noteLen = l.noteSeconds();
    const long noteSamples = std::lround(noteLen * sr);
    const double lpFixed = l.lowpass > 0 ? onePoleCoefficient(l.lowpass) : 0;
    const double hpFixed = l.highpass > 0 ? onePoleCoefficient(l.highpass) : 0;
    for (int rep = 0; rep < l.repeat.count; ++rep) {
        const double gain = l.volume * std::pow(l.repeat.gain, rep);
        const double pitch = std::pow(l.repeat.pitch, rep);
        const double t0 = l.start + rep * l.repeat.interval;
        uint32_t rng = seed + 0x9E3779B9u * static_cast<uint32_t>(rep);
        // Xorshift cannot leave 0: each value drawn would be -1.
        if (rng == 0) rng = 1;
        auto random = [&rng] {
            rng ^= rng << 13;
            rng ^= rng >> 17;
            rng ^= rng << 5;
            return static_cast<double>(rng) / 2147483647.5 - 1.0;
        };
        double phase = 0, held = random(), lp = 0, hp = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            const double ratio = pitch * std::pow(2.0, notes[k] / 12.0);
            const double f0 = l.freq * ratio;
            const double f1 = (l.freqEnd ? *l.freqEnd : l.freq) * ratio;
            // Rounded from the absolute time, so errors do not pile up. Notes of 0.0333 s render
            // 1469 samples each, yet the third starts at 2937 and not 2938; the overlapping sample
            // is summed.
            const long first = std::lround((t0 + k * noteLen) * sr);
            // A constant ratio cannot start from or reach 0 Hz, so such sweeps use the linear
            // formula.
            const bool linear = l.sweep == SoundRecipe::Sweep::Linear || f0 <= 0 || f1 <= 0;
            // Exponential sweeps step by a constant ratio per sample.
            const double step = linear || noteSamples == 0 ? 1.0 : std::pow(f1 / f0, 1.0 / noteSamples);
            double expFreq = f0;
            for (long i = 0; i < noteSamples; ++i, expFreq *= step) {
                const long at = first + i;
                if (at < 0 || at >= static_cast<long>(out.size())) continue;
                const double u = static_cast<double>(i) / noteSamples;
                const double t = i / sr;
                double f = linear ? f0 + (f1 - f0) * u : expFreq;
                if (l.vibrato.depth > 0 && l.vibrato.rate > 0)
                    f *= std::pow(2.0, l.vibrato.depth * std::sin(kTwoPi * l.vibrato.rate * t) / 12.0);
                // Notes, repeat pitch and vibrato can lift a permitted freq past this limit. The
                // cap keeps the phase step at 0.5 or less.
                f = std::min(f, kNyquist);

                double v = 0;
                switch (l.wave) {
                case W::Sine: v = std::sin(kTwoPi * phase); break;
                case W::Square: v = phase < l.duty ? 1.0 : -1.0; break;
                case W::Saw: v = 2.0 * phase - 1.0; break;
                case W::Triangle: v = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
                case W::Noise: v = held; break;
                }
                phase += f / sr;
                // Noise holds one random value per cycle, so its frequency is the rate of new
                // values: at 4410 Hz each lasts about ten samples.
                if (phase >= 1.0) {
                    phase -= std::floor(phase);
                    if (l.wave == W::Noise) held = random();
                }
                // At 0 Hz the phase stands still and would not wrap, so the new value is drawn
                // here.
                if (l.wave == W::Noise && f <= 0) held = random();

                if (l.lowpass > 0) {
                    // The cutoff glides by ratio over each note: from 8000 to 500 Hz it is 2000
                    // halfway. Only a gliding cutoff needs a new coefficient per sample.
                    const double a = l.lowpassEnd > 0 ? onePoleCoefficient(l.lowpass * std::pow(l.lowpassEnd / l.lowpass, u)) : lpFixed;
                    lp += a * (v - lp);
                    v = lp;
                }
                if (l.highpass > 0) {
                    hp += hpFixed * (v - hp);
                    v -= hp;
                }
                out[at] += static_cast<float>(v * gain * envelopeAt(l.envelope, t, noteLen));
            }
        }
    }
}

} // namespace

// noteLength wins over length when there are notes; otherwise the length is shared out, so 0.6 s
// over 3 notes gives 0.2 s each.
double SoundRecipe::Layer::noteSeconds() const {
    if (notes.empty()) return length;
    return noteLength > 0 ? noteLength : length / notes.size();
}

// Where the last repeat ends. Start 0.1, count 3, interval 0.5 and 0.6 s of notes give 0.1 + 1.0 +
// 0.6 = 1.7.
double SoundRecipe::Layer::span() const {
    const double notesSeconds = noteSeconds() * std::max<size_t>(1, notes.size());
    return start + (repeat.count - 1) * repeat.interval + notesSeconds;
}

// A set duration wins over the layers: a shorter one cuts them off, a longer one leaves silence at
// the end.
double SoundRecipe::seconds() const {
    if (duration) return *duration;
    double s = 0;
    for (auto& l : layers) s = std::max(s, l.span());
    return s;
}

std::optional<SoundRecipe> SoundRecipe::parse(const json& j, const std::string& name, const std::string& path,
                                              JsonReader& error) {
    SoundRecipe recipe;
    recipe.name = name;
    Reader r(j, path, error);
    r.num("volume", recipe.volume, 0, 4);
    r.numOpt("duration", recipe.duration, 0.001, kMaxSeconds);
    r.numOpt("normalize", recipe.normalize, 0.01, 1);
    const json* layers = r.array("layers");
    r.has("comment"); // free text for whoever tunes the sound
    r.noOtherKeys();
    if (!r.ok()) return std::nullopt;
    // Needed besides r.ok(), because array() returns null for an absent key without failing.
    if (!layers || layers->empty()) {
        r.fail(r.at("layers"), "missing: a recipe needs at least one layer");
        return std::nullopt;
    }
    for (size_t i = 0; i < layers->size(); ++i) {
        SoundRecipe::Layer layer;
        if (!parseLayer((*layers)[i], JsonReader::at(r.at("layers"), i), layer, error)) return std::nullopt;
        // Depends on the name and the layer's position, so renaming a sound or reordering its
        // layers changes noise that has no seed of its own. The + 1 keeps the first layer's factor
        // from being 0.
        if (layer.seed == 0) layer.seed = fnv1a(name) ^ (0x85EBCA6Bu * static_cast<uint32_t>(i + 1));
        recipe.layers.push_back(std::move(layer));
    }
    return recipe;
}

AudioClip SoundRecipe::synthesize() const {
    const size_t count = static_cast<size_t>(std::lround(seconds() * AudioClip::kSampleRate));
    std::vector<float> mix(count, 0.0f);
    for (auto& l : layers) renderLayer(l, l.seed ? l.seed : 1u, mix);
    float peak = 0;
    for (float& s : mix) {
        s = static_cast<float>(s * volume);
        peak = std::max(peak, std::fabs(s));
    }
    // The peak already includes the volume, so normalize decides the final level: peak 0.5 with
    // normalize 0.9 scales by 1.8. A silent mix keeps scale 1 and avoids a division by zero.
    const float scale = normalize && peak > 0 ? static_cast<float>(*normalize / peak) : 1.0f;
    for (float& s : mix) s = std::clamp(s * scale, -1.0f, 1.0f);
    return AudioClip(name, std::move(mix));
}

} // namespace engine
