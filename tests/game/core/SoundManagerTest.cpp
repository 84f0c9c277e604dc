/*
 * Drives SoundManager through its channels and clips and checks what is heard, using the fixture's
 * recorder and its list of reported sound events. Calling sounds() returns the events so far and
 * empties the list, so tests call it once to drop start-up noise and again to read the result. The
 * profile is built before the sound service because the stored on/off setting decides the starting
 * volume and sprite. The remaining tests cover row lookup, the sound button and the content rule
 * for missing rows.
 */
#include "game/RunFixture.h"

namespace {

using ::testing::ElementsAre;

class SoundService : public RunFixture {};

TEST_F(SoundService, PlaysOnTheChannelAndReportsTheEnumerationNames) {
    buildProfile();
    buildSound();
    frames(1);
    sounds();
    sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audiClipGate);
    sound->runSound(typeAudioSource::audioShootingBoss, typeAudioClip::auidoClipBoom);
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audiClipGate/play", "audioShootingBoss/auidoClipBoom/play"));
    sound->stopSound(typeAudioSource::audioSourceInGame);
    // Only the stop is listed, because the check above has already taken the two play events.
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audiClipGate/stop"));
}

TEST_F(SoundService, ASecondSoundOnAChannelCutsTheFirstOthersOverlap) {
    buildProfile();
    buildSound();
    frames(1);
    sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipKey);
    sound->runSound(typeAudioSource::audioSourceClick, typeAudioClip::audioClipClick);
    sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipWin);
    auto* inGame = sound->getAudioSource(typeAudioSource::audioSourceInGame);
    auto* click = sound->getAudioSource(typeAudioSource::audioSourceClick);
    // Both sounds went to audioSourceInGame, so its voice now holds the later clip; in this
    // fixture the win clip is named clip13.
    EXPECT_EQ(recorder().clipOn(inGame->voice())->name(), "clip13") << "the win sound replaced the key sound";
    EXPECT_TRUE(click->isPlaying());
    // Three sounds were started, but the replaced one no longer counts; the click has a channel of
    // its own.
    EXPECT_EQ(recorder().playingCount(), 2);
}

TEST_F(SoundService, StoppingASilentChannelOrAMissingRowIsHarmless) {
    buildProfile();
    buildSound();
    frames(1);
    sounds();
    sound->stopSound(typeAudioSource::audioSourceRun);
    // The channel row stays and its clip row goes, so runSound finds a source but nothing to play,
    // and must report nothing either.
    sound->listInfoAudioClip.clear();
    sound->runSound(typeAudioSource::audioSourceRun, typeAudioClip::audioClipRun);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(SoundService, TheFirstRowOfAKindWins) {
    buildProfile();
    buildSound();
    auto* extra = w().createObject("extra")->addComponent<engine::AudioSource>();
    // The duplicate channel goes behind the existing row and the duplicate clip in front of it.
    // The old row has to win in the first case and the new one in the second, so position alone
    // decides.
    sound->listInfoTypeAudioSources.push_back({typeAudioSource::audioSourceRun, extra});
    sound->listInfoAudioClip.insert(sound->listInfoAudioClip.begin(), {typeAudioClip::audioClipRun, {"clip5"}});
    EXPECT_NE(sound->getAudioSource(typeAudioSource::audioSourceRun), extra);
    EXPECT_EQ(sound->getAudioClip(typeAudioClip::audioClipRun)->name, "clip5");
}

struct SwitchCase {
    // The flag is inverted: 0 means sound on and 1 means off, so a fresh store starts with sound.
    int stored;           // onOffSound before the press
    int after;            // onOffSound after it
    float volume;         // listener volume after it
    const char* sprite;   // the button's sprite after it
    bool click;           // the click is heard
};

class SoundSwitch : public RunFixture, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitch, FlipsStoresAndClicksOnlyWhenTurningOn) {
    const auto& c = GetParam();
    // Has to be stored before buildProfile, which loads it into infoPlayer.
    store->setInt("onOffSound", c.stored);
    buildProfile();
    buildSound();
    frames(1);
    sounds();
    sound->eventOnOffSound();
    EXPECT_EQ(infoPlayer::onOffSound, c.after);
    EXPECT_EQ(store->getInt("onOffSound"), c.after);
    EXPECT_FLOAT_EQ(w().system<engine::AudioSystem>().listenerVolume(), c.volume);
    EXPECT_EQ(sound->imgBtnSound->sprite.name, c.sprite);
    const auto heard = sounds();
    // Turning on from 1 gives one click, while turning off from 0 gives none. The size is checked
    // first, but the test goes on after a failure.
    EXPECT_EQ(heard.size(), c.click ? 1u : 0u);
    if (c.click) {
        EXPECT_EQ(heard[0], "audioSourceClick/audioClipClick/play");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SoundSwitch,
                         ::testing::Values(SwitchCase{1, 0, 1.0f, "soundOn", true},
                                           SwitchCase{0, 1, 0.0f, "soundOff", false}));

TEST_F(SoundService, StoredOffStartsSilentWithTheOffSprite) {
    store->setInt("onOffSound", 1);
    buildProfile();
    buildSound();
    frames(1);
    EXPECT_FLOAT_EQ(w().system<engine::AudioSystem>().listenerVolume(), 0.0f);
    EXPECT_EQ(sound->imgBtnSound->sprite.name, "soundOff");
    EXPECT_EQ(SoundManager::instance.get(), sound);
    sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipWin);
    auto events = recorder().take();
    ASSERT_FALSE(events.empty());
    // The sound is still started and recorded, only muted, so switching off works on the listener
    // and not by skipping runSound.
    EXPECT_TRUE(events.back().muted) << "a sound played while switched off is silent";
}

TEST_F(SoundService, ContentRuleWantsARowForEveryChannelAndClip) {
    buildProfile();
    buildSound();
    sound->listInfoTypeAudioSources.pop_back();
    // Removes one clip row from the middle, while the line above drops the last channel row, so
    // each list has exactly one gap to report.
    sound->listInfoAudioClip.erase(sound->listInfoAudioClip.begin() + 11);
    const auto* type = engine::ComponentRegistry::instance().find("SoundManager");
    ASSERT_NE(type, nullptr);
    engine::RuleReport report;
    // Rules take the component as the registry's own self pointer, so the SoundManager is
    // converted through type->self first.
    for (auto& rule : type->rules) rule(type->self(sound), report);
    std::vector<std::string> rules;
    for (auto& f : report.failures()) rules.push_back(f.rule);
    // ElementsAre also fixes the order: the missing channel is reported before the missing clip.
    EXPECT_THAT(rules, ElementsAre("no row for audioActiveSpin", "no row for audiClipGate"));
}

} // namespace
