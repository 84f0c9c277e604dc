/*
 * Checks clips synthesised from JSON recipes in three ways: the real sounds.json as a whole, the
 * messages for broken recipes, and the samples of small recipes written inline. The inline ones go
 * through make(), which loads one recipe into a bank of its own and returns the clip, so those
 * tests share no state. Expected values follow from the recipe's times and frequencies at 44100
 * samples a second. The WAV test skips recipes: it writes a hand-made clip to disk and reads the
 * bytes back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::SoundBank;

// Looked up as exact keys, so a spelling here, odd or not, has to match sounds.json. A clip left
// out of this list is still measured, because the later loop walks bank.names(); the list catches
// a recipe that disappears.
const char* const kGameClips[] = {
    "audioClipRun", "audioClipClick", "audioClipPhaoHoa", "audioClipShooting", "audioClipFlash",
    "audioClipCollisionWhenFlash", "audioClipJump", "audioClipDie", "audioClipConnectAllies",
    "audioClipStartBattleCastle", "audioClipWinEnemyCastle", "audiClipGate", "audioClipLose", "audioClipWin",
    "audioClipProcess", "audioClipHomVang", "audioClipCoinUp", "audioClipKey", "audioClipBoxGift",
    "audioClipUpGrate", "audioClipOpenGiftBoxKey", "audioClipOpenGiftBox", "audioClipShootingBossBazoka",
    "audioClipShootingBossGatling", "audioClipClickSpin", "audioClipSpinMusic", "audioClipRewardSpin",
    "audioClipSpinActive", "auidoClipBoom"};

// Root mean square: a full-scale square wave gives 1, a sine of peak 1 about 0.707. It exposes a
// clip with one loud sample and silence elsewhere, which a peak check would pass. An empty clip
// gives 0 instead of dividing by zero.
double rms(const AudioClip& c) {
    double sum = 0;
    for (float s : c.samples()) sum += double(s) * s;
    return c.sampleCount() ? std::sqrt(sum / c.sampleCount()) : 0;
}

// A failed load is recorded with EXPECT because ASSERT cannot be used in a function that returns a
// value. The caller then goes on with an empty clip, so a sample count asserted before indexing
// keeps it in bounds.
AudioClip make(const std::string& recipe) {
    SoundBank bank;
    std::string error;
    EXPECT_TRUE(bank.loadText(R"({"clips": {"c": )" + recipe + "}}", "test.json", error)) << error;
    const AudioClip* c = bank.clip("c");
    return c ? *c : AudioClip();
}

TEST(GameSounds, EveryClipIsAudibleDeterministicAndOfSensibleLength) {
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.loadFile(fs::path(BR_CONTENT_DIR) / "sounds.json", error)) << error;
    for (const char* name : kGameClips) EXPECT_TRUE(bank.has(name)) << name << " has no recipe";

    // Loading the same file into a second bank allows a sample-for-sample comparison, which fails
    // if synthesis depends on anything that changes between two loads.
    SoundBank again;
    ASSERT_TRUE(again.loadFile(fs::path(BR_CONTENT_DIR) / "sounds.json", error)) << error;
    for (const std::string& name : bank.names()) {
        SCOPED_TRACE(name);
        const AudioClip* c = bank.clip(name);
        ASSERT_NE(c, nullptr);
        EXPECT_GE(c->duration(), 0.015);
        EXPECT_LE(c->duration(), 5.0);
        EXPECT_GT(c->peak(), 0.2f);
        EXPECT_GT(rms(*c), 0.05);
        EXPECT_LE(c->peak(), 1.0f);
        EXPECT_EQ(c->samples(), again.clip(name)->samples());
    }
}

TEST(GameSounds, LoopsEndOnTheBeatSoTheyRepeatWithoutASeam) {
    SoundBank bank;
    std::string error;
    ASSERT_TRUE(bank.loadFile(fs::path(BR_CONTENT_DIR) / "sounds.json", error)) << error;
    // Writing std::pair in the first entry fixes the element type, const char* and double, which
    // the second braced entry then takes on.
    for (auto [name, seconds] : {std::pair{"audioClipRun", 0.5}, {"audioClipSpinMusic", 2.4}}) {
        SCOPED_TRACE(name);
        const AudioClip* c = bank.clip(name);
        // 0.5 s is 22050 samples and 2.4 s is 105840. Rounding matters: a product that lands just
        // under the whole number would lose a sample in a plain cast.
        EXPECT_EQ(c->sampleCount(), static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate)));
        // Nearly silent at the join, so the wrap makes no click.
        EXPECT_LT(std::fabs(c->samples().back()), 0.05f);
        EXPECT_LT(std::fabs(c->samples().front()), 0.05f);
    }
}

// text is the whole file; expected is one part of the message and may stand anywhere in it.
struct BrokenCase {
    const char* text;
    const char* expected;
};

TEST(SoundBankErrors, ABrokenRecipeFileNamesTheFileThePathAndTheProblem) {
    // Paths join keys and zero-based array indices, so the "x" in "notes": [0, "x"] is at notes/1.
    // 1e999 does not fit a double and is expected without a path, while 1e300 does fit and is
    // reported at its volume. A start of 15 plus a length of 20 gives the 35 s in the message. The
    // last case puts a good recipe before a bad one, for the check that the bank stays empty.
    const BrokenCase cases[] = {
        {R"({"clips": )", "not valid JSON"},
        {R"({"clips": {"a": {"volume": 1e999, "layers": []}}})", "a number out of range"},
        {R"({"clips": {"a": {"volume": 1e300, "layers": [{"wave": "sine", "length": 1}]}}})", "/clips/a/volume: "},
        {R"({"sounds": {}})", "/clips: missing"},
        {R"({"clips": {"a": {"layers": []}}})", "/clips/a/layers: missing"},
        {R"({"clips": {"a": {"layers": [{"wave": "sinus", "length": 1}]}}})",
         R"(/clips/a/layers/0/wave: unknown value "sinus")"},
        {R"({"clips": {"a": {"layers": [{"length": 1}]}}})", "/clips/a/layers/0/wave: missing"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine"}]}}})", "/clips/a/layers/0/length: missing"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": 1, "frequency": 3}]}}})",
         "/clips/a/layers/0/frequency: unknown key"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": 1, "freq": 30000}]}}})",
         "/clips/a/layers/0/freq: 30000 is out of range"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": "1"}]}}})",
         "/clips/a/layers/0/length: must be a number, not a text"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": 1, "envelope": {"sustain": 2}}]}}})",
         "/clips/a/layers/0/envelope/sustain: 2 is out of range"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "notes": [0, "x"], "noteLength": 0.1}]}}})",
         "/clips/a/layers/0/notes/1: must be a number"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": 0.1, "repeat": {"count": 3}}]}}})",
         "/clips/a/layers/0/repeat/interval: must be more than 0"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": 1, "repeat": {"count": 2.5, "interval": 1}}]}}})",
         "/clips/a/layers/0/repeat/count: must be a whole number"},
        {R"({"clips": {"a": {"layers": [{"wave": "sine", "length": 20, "start": 15}]}}})",
         "/clips/a/layers/0: ends at 35 s, past the limit"},
        {R"({"clips": {"ok": {"layers": [{"wave": "sine", "length": 1}]}, "b": {"volume": 1, "layers": 3}}})",
         "/clips/b/layers: must be an array"},
    };
    // One file is reused: opening the stream truncates the previous text, and the stream closes at
    // the end of its statement, so loadFile sees the complete new text.
    const fs::path file = fs::temp_directory_path() / "br_broken_sounds.json";
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        { std::ofstream(file) << c.text; }
        SoundBank bank;
        std::string error;
        EXPECT_FALSE(bank.loadFile(file, error));
        // rfind with position 0 can match at the very start alone, which makes this a "starts
        // with" test.
        EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Nothing of a broken file is taken, not even its good recipes.
        EXPECT_EQ(bank.size(), 0u);
    }
    fs::remove(file);

    SoundBank bank;
    std::string error;
    EXPECT_FALSE(bank.loadFile("/no/such/sounds.json", error));
    EXPECT_EQ(error, "/no/such/sounds.json: cannot be read");
}

// The pitch of each wave: 441 Hz is one period per 100 samples, so one
// second has 441 upward zero crossings.
TEST(Synthesis, EachWaveHasThePitchAsked) {
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        AudioClip c = make(std::string(R"({"layers": [{"wave": ")") + wave +
                           R"(", "freq": 441, "length": 1, "envelope": {"attack": 0, "release": 0}}]})");
        ASSERT_EQ(c.sampleCount(), 44100u);
        int up = 0;
        // Adds 1 for a step from below zero to zero or above. The uneven comparison counts a
        // sample of exactly zero once, not twice.
        for (size_t i = 1; i < c.sampleCount(); ++i) up += c.samples()[i - 1] < 0 && c.samples()[i] >= 0;
        // A wave that starts at zero and rises shows 440 crossings, since its first rise has no
        // sample before it.
        EXPECT_NEAR(up, 441, 1);
    }
}

TEST(Synthesis, ASweepEndsAtItsTargetFrequency) {
    AudioClip c = make(R"({"layers": [{"wave": "sine", "freq": 200, "freqEnd": 2000, "length": 1}]})");
    // Average frequency in a time window: upward crossings divided by its length. Starting one
    // sample in keeps i - 1 inside the window, and above zero when from is 0.
    auto crossingsIn = [&](double from, double to) {
        int up = 0;
        for (size_t i = size_t(from * 44100) + 1; i < size_t(to * 44100); ++i)
            up += c.samples()[i - 1] < 0 && c.samples()[i] >= 0;
        return up / (to - from);
    };
    // Exponential: the pitch rises evenly, so the first tenth is near 200 Hz and the last near 2000.
    EXPECT_NEAR(crossingsIn(0.0, 0.1), 200 * std::pow(10.0, 0.05), 20);
    // The pitch at time t is 200 * 10^t, and each window is compared with the pitch at its middle:
    // about 224 Hz at t = 0.05 and about 1762 Hz at t = 0.945.
    EXPECT_NEAR(crossingsIn(0.9, 0.99), 2000 / std::pow(10.0, 0.055), 120);
}

TEST(Synthesis, RepeatsAndArpeggioNotesStartWhereTheyShould) {
    AudioClip c = make(R"({"layers": [{"wave": "square", "freq": 1000, "length": 0.01,
        "envelope": {"attack": 0, "release": 0}, "repeat": {"count": 3, "interval": 0.1, "gain": 0.5}}]})");
    // The three plays start at 0, 0.1 and 0.2 s, and the last ends at 0.21 s, which is 9261
    // samples.
    ASSERT_EQ(c.sampleCount(), static_cast<size_t>(std::lround(0.21 * 44100)));
    // A square wave sits at plus or minus its level, so the absolute value gives the loudness
    // whatever the phase.
    auto level = [&](double at) { return std::fabs(c.samples()[size_t(at * 44100)]); };
    EXPECT_FLOAT_EQ(level(0.005), 1.0f);
    EXPECT_FLOAT_EQ(level(0.05), 0.0f);
    EXPECT_FLOAT_EQ(level(0.105), 0.5f);
    // The gain compounds from one repeat to the next: 1, 0.5, then 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(level(0.205), 0.25f);

    AudioClip arp = make(R"({"layers": [{"wave": "sine", "freq": 441, "notes": [0, 12], "noteLength": 0.5,
        "envelope": {"attack": 0, "release": 0}}]})");
    ASSERT_EQ(arp.sampleCount(), 44100u);
    int first = 0, second = 0;
    for (size_t i = 1; i < arp.sampleCount(); ++i)
        (i < 22050 ? first : second) += arp.samples()[i - 1] < 0 && arp.samples()[i] >= 0;
    // Note 12 doubles the frequency to 882 Hz. Half a second of each note has 220.5 and 441
    // periods, hence the two expected counts.
    EXPECT_NEAR(first, 220, 1);
    EXPECT_NEAR(second, 441, 1);
}

TEST(Synthesis, EnvelopeReleasesToSilenceAndDurationPadsOrCuts) {
    AudioClip c = make(R"({"duration": 0.5, "layers": [{"wave": "square", "freq": 500, "length": 0.2,
        "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.05}}]})");
    ASSERT_EQ(c.sampleCount(), 22050u);
    // Attack and decay are over at 0.06 s and the release starts at 0.15 s, so 0.1 s lies on the
    // plateau.
    EXPECT_NEAR(std::fabs(c.samples()[size_t(0.1 * 44100)]), 0.5, 1e-6);     // sustaining
    // One millisecond before the end of a 50 ms release, a straight fall from 0.5 would stand at
    // 0.01.
    EXPECT_LT(std::fabs(c.samples()[size_t(0.199 * 44100)]), 0.02);          // released
    // The layer ends at 0.2 s and the rest of the 0.5 s is padding. ASSERT stops at the first
    // wrong sample instead of reporting thousands.
    for (size_t i = size_t(0.2 * 44100) + 1; i < c.sampleCount(); ++i) ASSERT_EQ(c.samples()[i], 0.0f);

    AudioClip cut = make(R"({"duration": 0.1, "normalize": 0.5, "layers": [{"wave": "sine", "length": 1}]})");
    EXPECT_EQ(cut.sampleCount(), 4410u);
    EXPECT_NEAR(cut.peak(), 0.5f, 1e-6);
}

TEST(Synthesis, NoiseDependsOnItsSeedOnly) {
    const char* a = R"({"layers": [{"wave": "noise", "length": 0.1, "seed": 7}]})";
    const char* b = R"({"layers": [{"wave": "noise", "length": 0.1, "seed": 8}]})";
    // Each make() call synthesises afresh, so this compares two separate runs of one recipe.
    EXPECT_EQ(make(a).samples(), make(a).samples());
    EXPECT_NE(make(a).samples(), make(b).samples());
    EXPECT_GT(rms(make(a)), 0.3);
}

TEST(WavFile, WritesA16BitMonoFileOfTheClip) {
    AudioClip c("c", {0.0f, 1.0f, -1.0f, 0.5f});
    const fs::path file = fs::temp_directory_path() / "br_clip.wav";
    std::string error;
    ASSERT_TRUE(engine::WavFile::write(c, file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte header plus four samples of two bytes. Asserted, because the fixed offsets below
    // would otherwise read past the end.
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // Puts the bytes together lowest first, whatever the byte order of the machine. Widening
    // before the shift keeps the top byte out of the sign bit of an int.
    auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), 8u);
    // The narrowing restores the sign: bytes 01 80 form 0x8001, which becomes -32767.
    auto s16 = [&](size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(s16(44), 0);
    EXPECT_EQ(s16(46), 32767);
    // The scale is the same on both sides of zero, so -1.0 gives -32767 and not -32768.
    EXPECT_EQ(s16(48), -32767);
    fs::remove(file);
}

} // namespace
