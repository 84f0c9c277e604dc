/*
 * Checks audio sources through a backend that records instead of sounding. A source asks the
 * world's audio system to play a clip from its bank, the backend keeps a voice and a list of
 * events, and take() hands that list over and empties it, so tests call it to start counting
 * afresh. Sound time advances only when the world is stepped or the backend is updated. The last
 * tests use the recorder by itself: around another backend, and past the capacity of its list.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::SoundEvent;

AudioClip tone(const std::string& name, double seconds) {
    // The samples all have the same value, since only the length of the clip matters here: the
    // sample count is seconds times the sample rate.
    return AudioClip(name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.5f));
}

// A world with three ready-made clips and a recording backend.
struct Sources : ::testing::Test {
    engine::World world;
    engine::AudioSystem& audio = world.system<engine::AudioSystem>();
    // Bound to the backend the system has at construction. The order of the three members matters,
    // as each is initialized from the one before.
    engine::RecordingAudioBackend& rec = *audio.recorder();

    void SetUp() override {
        audio.bank().add(tone("beep", 0.5));
        audio.bank().add(tone("boom", 2.0));
        audio.bank().add(tone("loop", 0.25));
        // The log is shared between tests, so lines left by an earlier one would upset the counts.
        engine::Log::clear();
    }
    // The fields are filled in after the component was added, so a source made here is silent
    // until a test plays it or switches its object on again.
    AudioSource* source(const std::string& object, const std::string& clip, bool loop = false) {
        auto* s = world.createObject(object)->addComponent<AudioSource>();
        s->clip.name = clip;
        s->loop = loop;
        return s;
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.45 s is 27 frames, and 0.05 s is 3.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.step(1.0 / 60);
    }
    static std::vector<std::string> describe(const std::vector<SoundEvent>& events) {
        std::vector<std::string> out;
        // A volume event has no clip, so its text ends in a space, as in "listener volume ".
        for (auto& e : events) out.push_back(e.source + " " + e.action + " " + e.clip + (e.muted ? " muted" : ""));
        return out;
    }
};

TEST_F(Sources, ASecondSoundOnASourceCutsTheFirstWhileOtherSourcesOverlap) {
    AudioSource* channel = source("channel", "boom");
    AudioSource* other = source("other", "boom");
    other->play();
    channel->play();
    run(0.5);
    channel->setClip("beep");
    // The clip playing goes on until the next play.
    EXPECT_EQ(rec.clipOn(channel->voice())->name(), "boom");
    channel->play();

    EXPECT_EQ(rec.clipOn(channel->voice())->name(), "beep");
    EXPECT_DOUBLE_EQ(rec.position(channel->voice()), 0.0);
    EXPECT_EQ(rec.clipOn(other->voice())->name(), "boom");
    // The other source was not touched by the cut and is half a second into its own clip.
    EXPECT_NEAR(rec.position(other->voice()), 0.5, 1e-9);
    EXPECT_EQ(rec.playingCount(), 2);
    // The cut is the new play alone; no stop is listed for it.
    EXPECT_EQ(describe(rec.take()),
              (std::vector<std::string>{"other play boom", "channel play boom", "channel play beep"}));

    // The cut-off clip's end does not end the new one early: beep ends 0.5 s after its start.
    run(0.45);
    EXPECT_TRUE(channel->isPlaying());
    // Brings beep to 0.55 s, past its 0.5 s. The other boom is at 1.05 s of 2 s and plays on.
    run(0.1);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(Sources, ACappedClipSoundsOnAtMostThatManySourcesAtOnce) {
    // Six guns with a cap of 3 fire together, one gun of another clip beside them.
    std::vector<AudioSource*> guns;
    for (int i = 0; i < 6; ++i) {
        guns.push_back(source("gun" + std::to_string(i), "beep"));
        guns.back()->maxInstances = 3;
    }
    AudioSource* other = source("other", "boom");
    // The same cap, but instances are counted per clip, so the three beeps do not use up room for
    // boom.
    other->maxInstances = 3;
    for (auto* g : guns) g->play();
    other->play();
    EXPECT_EQ(rec.playingCount(), 4) << "three shots and the other clip";
    EXPECT_TRUE(guns[2]->isPlaying());
    EXPECT_FALSE(guns[3]->isPlaying()) << "the fourth shot is skipped";

    // A source that plays again restarts its own shot; it is not a second instance.
    rec.take();
    // Three beeps are sounding, which is the full cap, and gun0 is one of them. A check that
    // counted its own voice would refuse this play.
    guns[0]->play();
    EXPECT_EQ(describe(rec.take()), (std::vector<std::string>{"gun0 play beep"}));

    // Once the shots have ended the next volley is heard again, up to the cap.
    run(0.6);
    for (auto* g : guns) g->play();
    EXPECT_EQ(rec.playingCount(), 4);
    // Without a cap every source sounds.
    for (auto* g : guns) g->maxInstances = 0;
    for (auto* g : guns) g->play();
    EXPECT_EQ(rec.playingCount(), 7);
}

TEST_F(Sources, ListenerVolumeZeroSilencesEverySourceAndIsRecorded) {
    AudioSource* before = source("before", "loop", true);
    AudioSource* after = source("after", "beep");
    before->setVolume(0.8f);
    before->play();

    audio.setListenerVolume(0);
    // Started while the volume is already 0, to cover a source that begins in silence as well as
    // one that was silenced while playing.
    after->play();
    EXPECT_EQ(rec.effectiveVolume(before->voice()), 0.0f);
    EXPECT_EQ(rec.effectiveVolume(after->voice()), 0.0f);
    // Silenced sources still play, so turning the sound back on resumes the loop.
    EXPECT_TRUE(before->isPlaying());
    audio.setListenerVolume(1);
    // The source's own 0.8 was kept apart from the listener volume and returns when that goes back
    // to 1.
    EXPECT_FLOAT_EQ(rec.effectiveVolume(before->voice()), 0.8f);

    auto events = rec.take();
    EXPECT_EQ(describe(events), (std::vector<std::string>{"before play loop", "listener volume ", "after play beep muted",
                                                          "listener volume "}));
    auto json = engine::RecordingAudioBackend::toJson(events);
    // Compared as text, so the order of the keys counts too. The muted key appears only for a
    // muted play, and volume only for a volume change.
    EXPECT_EQ(json[0].dump(), R"({"source":"before","clip":"loop","action":"play"})");
    EXPECT_EQ(json[1].dump(), R"({"source":"listener","clip":"","action":"volume","volume":0.0})");
    EXPECT_EQ(json[2].dump(), R"({"source":"after","clip":"beep","action":"play","muted":true})");
    // Setting the volume it already has is not a change.
    audio.setListenerVolume(1);
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(Sources, ANonLoopingClipEndsByItselfALoopingOneDoesNot) {
    AudioSource* once = source("once", "beep");
    AudioSource* looping = source("looping", "loop", true);
    // Moves the world on before playing, so the clips start at a time other than 0 and their
    // length has to count from the play.
    world.step(1.0 / 60);
    once->play();
    looping->play();
    run(0.45);
    EXPECT_TRUE(once->isPlaying());
    // Frames 28 to 30, which bring the time since the play to 0.5 s: the clip has to be over on
    // the very frame that reaches its length.
    run(0.05);
    EXPECT_FALSE(once->isPlaying()) << "a 0.5 s clip is over 0.5 s after it started";
    run(3);
    EXPECT_TRUE(looping->isPlaying());
    rec.take();

    // Stopping what has already ended lists nothing; stopping the loop does.
    once->stop();
    looping->stop();
    EXPECT_EQ(describe(rec.take()), (std::vector<std::string>{"looping stop loop"}));
    EXPECT_FALSE(looping->isPlaying());
}

TEST_F(Sources, SoundFollowsRealTimeNotTheGameTimeScale) {
    AudioSource* once = source("once", "beep");
    once->play();
    // 33 frames are 0.55 s of real time but only 0.055 s of game time. Under the scaled clock the
    // 0.5 s clip would still be playing.
    world.setTimeScale(0.1);
    run(0.55);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(Sources, LabelsDefaultToObjectAndClipNamesAndCanBeSet) {
    AudioSource* plain = source("Gun", "beep");
    AudioSource* channel = source("channel 2", "boom");
    channel->label = "audioSourceInGame";
    plain->play();
    // The second argument is a label for the reports; the clip itself is still looked up as boom.
    channel->setClip(engine::ClipName{"boom"}, "audioClipWin");
    channel->play();
    EXPECT_EQ(describe(rec.take()), (std::vector<std::string>{"Gun play beep", "audioSourceInGame play audioClipWin"}));
}

TEST_F(Sources, ARelabelledSourceOrClipIsReportedByItsNewLabelStopsByTheOneItPlayedUnder) {
    // The long names do not fit inside a std::string object and live in separate memory. The label
    // changes while the voice plays, so the later stop can only show the old text if that text was
    // kept.
    AudioSource* s = source("a source named past the short-string length", "loop", true);
    s->play();
    s->label = "renamed";
    s->stop();
    s->play();
    s->setClip(engine::ClipName{"loop"}, "a clip label past the short-string length");
    // The loop is still sounding, so this play cuts it, and as with other cuts no stop is listed.
    s->play();
    EXPECT_EQ(describe(rec.take()),
              (std::vector<std::string>{"a source named past the short-string length play loop",
                                        "a source named past the short-string length stop loop", "renamed play loop",
                                        "renamed play a clip label past the short-string length"}));
}

TEST_F(Sources, DeactivationStopsPlayOnAwakeStartsAtEachActivation) {
    AudioSource* music = source("music", "loop", true);
    // Set while the object is already active, so it starts nothing yet. The first sound comes with
    // the activation further down.
    music->playOnAwake = true;
    music->gameObject().setActive(false);
    // Empties the list, so that what follows starts from nothing.
    rec.take();

    music->gameObject().setActive(true);
    EXPECT_TRUE(music->isPlaying());
    music->gameObject().setActive(false);
    EXPECT_FALSE(music->isPlaying());
    music->gameObject().setActive(true);
    EXPECT_EQ(describe(rec.take()), (std::vector<std::string>{"music play loop", "music stop loop", "music play loop"}));

    // Destroying the object stops its sound too.
    world.destroy(&music->gameObject());
    // The stop is looked for after a frame has passed, once the destruction has been carried out.
    world.step(1.0 / 60);
    EXPECT_EQ(describe(rec.take()), (std::vector<std::string>{"music stop loop"}));
    EXPECT_EQ(rec.playingCount(), 0);
}

TEST_F(Sources, UnknownClipOrInactiveSourcePlaysNothingAndSaysWhy) {
    AudioSource* missing = source("missing", "no such clip");
    missing->play();
    EXPECT_FALSE(missing->isPlaying());

    AudioSource* hidden = source("hidden", "beep");
    hidden->gameObject().setActive(false);
    hidden->play();
    EXPECT_FALSE(hidden->isPlaying());

    EXPECT_TRUE(rec.take().empty());
    // One line for each refused play, in the order of the calls: the first names the clip that was
    // not found, the second the object that was inactive.
    auto log = engine::Log::take();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("no such clip"), std::string::npos);
    EXPECT_NE(log[1].find("hidden"), std::string::npos);
}

TEST_F(Sources, ReplacingTheBackendKeepsTheListenerVolume) {
    audio.setListenerVolume(0);
    audio.setBackend(std::make_unique<engine::RecordingAudioBackend>());
    // The new recorder is asked for again, since the fixture's rec belongs to the backend that was
    // just replaced.
    auto* fresh = audio.recorder();
    ASSERT_NE(fresh, nullptr);
    // The volume was set before this backend existed, so the system has to hand it over when the
    // backend is put in.
    EXPECT_EQ(fresh->masterVolume(), 0.0f);
    AudioSource* s = source("s", "beep");
    s->play();
    EXPECT_EQ(fresh->effectiveVolume(s->voice()), 0.0f);
}

} // namespace

namespace {

// The desktop wraps its mixer in the recorder; every call must reach it.
struct CallLog : engine::AudioBackend {
    // Points to a list held by the test, because the backend itself is handed over to the recorder
    // and cannot be asked afterwards.
    std::vector<std::string>* calls;
    explicit CallLog(std::vector<std::string>* c) : calls(c) {}
    void play(int v, const AudioClip& c, bool loop, float vol, const engine::SoundLabel&) override {
        calls->push_back("play " + std::to_string(v) + " " + c.name() + (loop ? " loop" : "") + " " + std::to_string(vol));
    }
    void stop(int v) override { calls->push_back("stop " + std::to_string(v)); }
    // Answers true whatever happens, so a false from the recorder can only come from its own
    // bookkeeping.
    bool isPlaying(int) const override { return true; }
    void setVolume(int v, float vol) override { calls->push_back("volume " + std::to_string(v) + " " + std::to_string(vol)); }
    void setMasterVolume(float vol) override { calls->push_back("master " + std::to_string(vol)); }
    void update(double) override { calls->push_back("update"); }
    void release(int v) override { calls->push_back("release " + std::to_string(v)); }
};

TEST(RecordingAudioBackend, ForwardsEveryCallToTheInnerBackendButAnswersByItsOwnClock) {
    // Declared before the recorder, so it is destroyed after it and the pointer inside CallLog
    // stays valid throughout.
    std::vector<std::string> calls;
    engine::RecordingAudioBackend rec(std::make_unique<CallLog>(&calls));
    AudioClip clip = tone("beep", 0.1);
    rec.play(1, clip, true, 0.5f, {"a", "beep"});
    rec.setVolume(1, 0.25f);
    rec.setMasterVolume(0);
    rec.update(0.2);
    rec.stop(1);
    rec.release(1);
    // Numbers appear with six decimals because std::to_string prints floats that way. Stop is in
    // the list twice: releasing a voice also stops it before the release is passed on.
    EXPECT_EQ(calls, (std::vector<std::string>{"play 1 beep loop 0.500000", "volume 1 0.250000", "master 0.000000", "update",
                                               "stop 1", "stop 1", "release 1"}));
    EXPECT_FALSE(rec.isPlaying(1));
}

// Left untaken the record keeps the newest entries, in order, and the take says how many went.
TEST(RecordingAudioBackend, AFullRecordDropsTheOldestAndTheTakeSaysSo) {
    engine::RecordingAudioBackend rec;
    AudioClip clip = tone("beep", 0.1);
    const size_t extra = 3;
    // Capacity + 3 plays and the volume change make capacity + 4 entries, so the four oldest go,
    // with i from 0 to 3. The first one kept has i = 4 and is labelled even, the next is odd.
    for (size_t i = 0; i < engine::RecordingAudioBackend::kCapacity + extra; ++i)
        rec.play(1, clip, false, 1, {i % 2 ? "odd" : "even", "beep"});
    rec.setMasterVolume(0.5f);
    engine::Log::clear();
    auto events = rec.take();
    ASSERT_EQ(events.size(), engine::RecordingAudioBackend::kCapacity);
    // Entries 0..extra went; the first kept is entry extra + 1 (odd), the last the volume change.
    EXPECT_EQ(events.front().source, "even");
    EXPECT_EQ(events[1].source, "odd");
    EXPECT_EQ(events.back().source, "listener");
    EXPECT_FLOAT_EQ(events.back().volume, 0.5f);
    auto log = engine::Log::take();
    ASSERT_EQ(log.size(), 1u);
    // The number dropped is extra + 1, or 4, because the volume change takes a place as well.
    EXPECT_NE(log[0].find(std::to_string(extra + 1) + " older entries were dropped"), std::string::npos) << log[0];

    rec.play(1, clip, false, 1, {"after", "beep"});
    // The count of dropped entries starts again with each take, so this one neither returns old
    // entries nor logs the earlier loss again.
    events = rec.take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].source, "after");
    EXPECT_TRUE(engine::Log::take().empty()) << "a take within the capacity drops nothing";
}

} // namespace
