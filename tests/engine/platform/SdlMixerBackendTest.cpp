/*
 * Plays generated sine tones through an SdlMixerBackend and checks what isPlaying reports as
 * voices start, run out, loop, are stopped or are released. Each test gets its own backend from
 * SetUp and picks its own voice numbers, which it later uses to query or stop the sound. Playback
 * runs in wall-clock time, so the tests sleep or poll instead of stepping a world.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/platform/SdlMixerBackend.h"

using namespace engine;

namespace {

// SDL's silent driver mixes in real time like a sound card, so these run
// anywhere.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before open, because SDL reads this variable when its audio
        // starts. The last argument overrides a value already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string problem;
        backend = SdlMixerBackend::open(problem);
        ASSERT_NE(backend, nullptr) << problem;
    }
    void TearDown() override { backend.reset(); }
    static AudioClip tone(const char* name, double seconds) {
        std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
        return AudioClip(name, std::move(s));
    }
    // Waits up to two seconds for the voice to fall silent.
    bool endsSoon(int voice) {
        for (int i = 0; i < 200; ++i) {
            if (!backend->isPlaying(voice)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::unique_ptr<SdlMixerBackend> backend;
};

TEST_F(Mixer, AShortClipPlaysToItsEndAndALoopUntilStopped) {
    const AudioClip blip = tone("blip", 0.05), loop = tone("loop", 0.05);
    backend->play(1, blip, false, 1.0f, {});
    EXPECT_TRUE(backend->isPlaying(1));
    EXPECT_TRUE(endsSoon(1));
    backend->play(2, loop, true, 0.5f, {});
    // Four times the length of the 0.05 s clip, so a voice still playing afterwards must have
    // started over.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(backend->isPlaying(2));
    backend->stop(2);
    EXPECT_FALSE(backend->isPlaying(2));
}

TEST_F(Mixer, EachPlayingSourceHasItsOwnChannelAndAClipIsConvertedOnce) {
    const AudioClip clip = tone("hum", 2.0);
    for (int v = 1; v <= 40; ++v) backend->play(v, clip, true, 1.0f, {});
    // Forty voices at once are more than the 8 channels SDL_mixer starts with, so the backend must
    // have asked for more.
    EXPECT_GE(backend->allocatedChannels(), 40);
    for (int v = 1; v <= 40; ++v) EXPECT_TRUE(backend->isPlaying(v)) << v;
    EXPECT_EQ(backend->cachedClips(), 1u);
    // Playing again on a voice cuts what it played; the others go on.
    backend->play(3, clip, false, 1.0f, {});
    EXPECT_TRUE(backend->isPlaying(4));
    backend->release(5);
    EXPECT_FALSE(backend->isPlaying(5));
    EXPECT_TRUE(backend->isPlaying(6));
}

TEST_F(Mixer, SilentVoicesAndUnknownVoicesAreHarmless) {
    EXPECT_FALSE(backend->isPlaying(99));
    backend->stop(99);
    backend->setVolume(99, 0.5f);
    backend->release(99);
    backend->setMasterVolume(0.0f);
    const AudioClip empty("empty", {});
    backend->play(7, empty, false, 1.0f, {});
    EXPECT_FALSE(backend->isPlaying(7));
}

} // namespace
