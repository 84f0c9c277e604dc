// The accessibility settings: what an old or damaged save reads as, what a
// change writes and tells, and that a new start reads the store again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/core/Accessibility.h"

namespace {

namespace a = accessibility;

// The settings are kept in statics that outlive a test, so they are reset both before and after
// each one. The store belongs to the fixture, and Prefs is only lent a pointer to it.
struct Accessibility : ::testing::Test {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::inMemory();
    std::vector<a::Setting> told;
    void SetUp() override {
        engine::KeptStatics::resetAll();
        engine::Prefs::use(store.get());
        engine::Log::clear();
        // Records each change in the order it is told, so a test can check both the order and the
        // count.
        a::changed.add([this](a::Setting s) { told.push_back(s); }, this);
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        // Prefs lets go of the store on the next line for the same reason.
        a::changed.removeOwner(this);
        engine::Prefs::use(nullptr);
        engine::KeptStatics::resetAll();
    }
    // As a new start of the game would read it.
    const a::Settings& reread() {
        // Clearing the flag makes settings() read the store again instead of answering from what
        // it already holds.
        a::loaded = false;
        return a::settings();
    }
};

TEST_F(Accessibility, ASaveWithoutTheSettingsReadsAsTheDefaults) {
    // An unrelated key makes this a save that exists but knows nothing of the settings, rather
    // than an empty store.
    store->setInt("level", 4);
    const a::Settings& s = a::settings();
    EXPECT_FALSE(s.tapToRun);
    EXPECT_EQ(s.palette, a::Palette::Normal);
    EXPECT_FALSE(s.reducedMotion);
    EXPECT_EQ(s.textSize, 100);
    EXPECT_TRUE(s.keys.sameKeys(engine::KeyMap{}));
    EXPECT_FALSE(store->hasKey(a::key::tapToRun)) << "reading writes nothing";
    EXPECT_FALSE(store->hasKey(a::key::keyMap));
}

TEST_F(Accessibility, EachChangeIsSavedAndToldOnceAndReadBackAfterARestart) {
    a::setTapToRun(true);
    a::setPalette(a::Palette::Tritanopia);
    a::setReducedMotion(true);
    a::setTextSize(150);
    engine::KeyMap keys;
    keys.bind(engine::KeyAction::Run, "W");
    a::setKeys(keys);
    EXPECT_EQ(told, (std::vector<a::Setting>{a::Setting::TapToRun, a::Setting::Palette, a::Setting::ReducedMotion,
                                             a::Setting::TextSize, a::Setting::Keys}));
    // The same values again move nothing.
    a::setTapToRun(true);
    a::setPalette(a::Palette::Tritanopia);
    a::setTextSize(150);
    a::setKeys(keys);
    EXPECT_EQ(told.size(), 5u);

    const a::Settings& s = reread();
    EXPECT_TRUE(s.tapToRun);
    EXPECT_EQ(s.palette, a::Palette::Tritanopia);
    EXPECT_TRUE(s.reducedMotion);
    EXPECT_EQ(s.textSize, 150);
    // The list holds W alone, so bind replaces the action's earlier keys instead of adding to
    // them.
    EXPECT_EQ(s.keys.keysOf(engine::KeyAction::Run), std::vector<std::string>{"W"});
}

TEST_F(Accessibility, ANewStoreIsReadAfterTheStaticsAreReset) {
    a::setTapToRun(true);
    auto other = engine::KeyValueStore::inMemory();
    engine::KeptStatics::resetAll();
    // The new store is put in place before anything asks for a setting, as the first question
    // after a reset is what reads it. The true saved in the first store must not show through.
    engine::Prefs::use(other.get());
    EXPECT_FALSE(a::settings().tapToRun);
}

TEST_F(Accessibility, TextSizesSnapToTheOfferedOnesAndCycle) {
    // The setter takes the nearest offered size: 130 is 5 away from 125 but 20 away from 150.
    // Anything above the largest ends at 150.
    a::setTextSize(130);
    EXPECT_EQ(a::textSize(), 125);
    a::setTextSize(1000);
    EXPECT_EQ(a::textSize(), 150);
    EXPECT_EQ(a::nextTextSize(100), 125);
    // The last size and the last palette both wrap round to the first, so pressing on goes through
    // all of them again.
    EXPECT_EQ(a::nextTextSize(150), 100);
    EXPECT_EQ(a::nextPalette(a::Palette::Tritanopia), a::Palette::Normal);
    EXPECT_EQ(a::nextPalette(a::Palette::Normal), a::Palette::Deuteranopia);
}

struct Damaged {
    const char* what;
    int palette;
    int textSize;
    const char* keys;
    bool logged; // an error names the store key
};

TEST_F(Accessibility, DamagedValuesReadAsDefaultsAndTheSavedTextStays) {
    // Each row damages one value and leaves the others at their defaults, so a failure points at
    // that value.
    const Damaged cases[] = {
        {"a palette no one has", 7, 100, "", false},
        {"a negative palette", -1, 100, "", false},
        {"a size not offered", 0, 130, "", false},
        {"keys that are not a map", 0, 100, "garbage", true},
        {"Escape put on an action", 0, 100, "run=Escape;up=Up;down=Down;left=Left;right=Right;steerLeft=A;steerRight=D;press=Return;next=Tab;sound=M", true},
        {"one key on two actions", 0, 100, "run=Up;up=Up;down=Down;left=Left;right=Right;steerLeft=A;steerRight=D;press=Return;next=Tab;sound=M", true},
        {"an action without a key", 0, 100, "run=Space;up=Up", true},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines gather over the cases, so without this an error from an earlier row would count
        // for this one.
        engine::Log::clear();
        // Written straight to the store, because the setters would not let such values through:
        // setTextSize turns 130 into 125, while a saved 130 reads as 100.
        store->setInt(a::key::palette, c.palette);
        store->setInt(a::key::textSize, c.textSize);
        store->setString(a::key::keyMap, c.keys);
        const a::Settings& s = reread();
        EXPECT_EQ(s.palette, a::Palette::Normal);
        EXPECT_EQ(s.textSize, 100);
        EXPECT_TRUE(s.keys.sameKeys(engine::KeyMap{}));
        bool named = false;
        for (const std::string& line : engine::Log::lines()) named |= line.find(a::key::keyMap) != std::string::npos;
        EXPECT_EQ(named, c.logged);
        EXPECT_EQ(store->getString(a::key::keyMap), c.keys) << "nothing saved is lost";
    }
}

TEST_F(Accessibility, TweensShortenOnlyUnderReducedMotion) {
    EXPECT_FLOAT_EQ(a::tweenSeconds(0.6f), 0.6f);
    a::setReducedMotion(true);
    EXPECT_FLOAT_EQ(a::tweenSeconds(0.6f), 0.1f);
    // The shortened time is neither one fixed length nor one fixed share: 0.6 drops to a sixth,
    // 0.15 to a third.
    EXPECT_FLOAT_EQ(a::tweenSeconds(0.15f), 0.05f);
}

TEST_F(Accessibility, TheSavedKeysGoOnTheWorldsKeyboard) {
    engine::KeyMap keys;
    keys.bind(engine::KeyAction::Sound, "K");
    a::setKeys(keys);
    engine::World w;
    a::applyKeys(w);
    EXPECT_EQ(w.system<engine::KeyMap>().actionOf("K"), engine::KeyAction::Sound);
    // M no longer does anything: binding K to Sound took the action's old key away, and applyKeys
    // carries that over to the world.
    EXPECT_EQ(w.system<engine::KeyMap>().actionOf("M"), std::nullopt);
}

} // namespace
