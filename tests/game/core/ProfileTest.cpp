/*
 * Checks how the static counters of infoPlayer, infoBoss and infoBuildConstruction travel to and
 * from the key-value store. Adding a holder component to an object loads its counters through
 * Prefs, while profile::set, add and reset change them afterwards. Each test gets its own
 * in-memory store, but the counters are static and keep their values between tests until something
 * loads or resets them. That is why tests write the store first and add the holder second. One
 * hand-written table of keys and fields drives the tests that cover the whole set.
 */
#include <gtest/gtest.h>

#include "game/core/Profile.h"
#include "game/core/infoBoss.h"
#include "game/core/infoBuildConstruction.h"
#include "game/core/infoPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"

namespace {

struct Profile : ::testing::Test {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::inMemory();
    // Prefs gets a raw pointer while the fixture keeps ownership, so TearDown has to detach it
    // before the store is destroyed.
    void SetUp() override { engine::Prefs::use(store.get()); }
    void TearDown() override { engine::Prefs::use(nullptr); }
};

TEST_F(Profile, FreshStoreStartsAtTheFirstLevelWithNothing) {
    engine::World w;
    w.createObject("profile")->addComponent<infoPlayer>();
    EXPECT_EQ(infoPlayer::level, 0);
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    EXPECT_EQ(infoPlayer::levelUpHP, 0);
    EXPECT_EQ(infoPlayer::hatSelect, 0);
    EXPECT_EQ(infoPlayer::onOffSound, 0);
    EXPECT_EQ(infoPlayer::key, 0);
    EXPECT_EQ(infoPlayer::countItemBuild, 0);
    EXPECT_EQ(engine::Prefs::getString("timeDailySave"), "");
}

TEST_F(Profile, HitPointLevelIsDamagePlusArmourAfterARestart) {
    store->setInt("levelUpDame", 3);
    store->setInt("levelUpArmor", 2);
    store->setInt("level", 7);
    engine::World w;
    w.createObject("profile")->addComponent<infoPlayer>();
    // levelUpHP is derived on load as 3 + 2; it has no key of its own, so it must be worked out
    // again whenever the two parts are loaded.
    EXPECT_EQ(infoPlayer::levelUpHP, 5);
    EXPECT_EQ(infoPlayer::level, 7);
    EXPECT_FALSE(store->hasKey("levelUpHP")) << "levelUpHP is never stored";
}

TEST_F(Profile, ADuplicateHolderRemovesItselfButStillLoads) {
    engine::World w;
    auto* first = w.createObject("first");
    first->addComponent<infoPlayer>();
    // Changed after the first holder has loaded, so reading 42 below proves that the duplicate
    // loaded again before going away.
    store->setInt("cointPlayer", 42);
    auto* second = w.createObject("second");
    second->addComponent<infoPlayer>();
    EXPECT_EQ(infoPlayer::cointPlayer, 42);
    // The duplicate is still usable right after it is added; its object is gone once this step has
    // run.
    w.step(1.0 / 60);
    EXPECT_TRUE(first->ref().alive());
    EXPECT_EQ(w.find("second"), nullptr);
    EXPECT_EQ(infoPlayer::instance.get(), first->getComponent<infoPlayer>());
}

TEST_F(Profile, TheLakeKeysDifferInTheCaseOfOneLetter) {
    store->setInt("levelBuildlake", 4);
    store->setInt("isBuildLake", 1);
    store->setInt("levelBuildLake", 9); // a wrong spelling must not be read
    infoBuildConstruction::load();
    // Keys are case-sensitive: the level uses a small l in "lake" and the flag a capital L. Making
    // them uniform would lose the saved lake level.
    EXPECT_EQ(infoBuildConstruction::levelBuildlake, 4);
    EXPECT_EQ(infoBuildConstruction::isBuildLake, 1);
}

// Every stored counter with its key, written out here as the saved files
// spell them (not taken from the game's own table).
struct Stored {
    const char* key;
    // Points at the static counter itself, so one loop can both read it and pass it to
    // profile::set.
    int* field;
};
const Stored kStored[] = {
    {"level", &infoPlayer::level},
    {"cointPlayer", &infoPlayer::cointPlayer},
    {"levelUpHPEnemy", &infoPlayer::levelUpHPEnemy},
    {"levelMinusHp", &infoPlayer::levelMinusHp},
    {"levelUpDame", &infoPlayer::levelUpDame},
    {"levelUpArmor", &infoPlayer::levelUpArmor},
    {"saveLevelBonus", &infoPlayer::saveLevelBonus},
    {"indexLevelBonus", &infoPlayer::indexLevelBonus},
    {"indexGiftDaily", &infoPlayer::indexGiftDaily},
    {"hatSelect", &infoPlayer::hatSelect},
    {"skinSelect", &infoPlayer::skinSelect},
    {"gunSelect", &infoPlayer::gunSelect},
    {"indexProcess", &infoPlayer::indexProcess},
    {"processNow", &infoPlayer::processNow},
    {"levelUpMoney", &infoPlayer::levelUpMoney},
    {"key", &infoPlayer::key},
    {"saveLevelMax", &infoPlayer::saveLevelMax},
    {"saveLevelLoadMax", &infoPlayer::saveLevelLoadMax},
    {"onOffSound", &infoPlayer::onOffSound},
    {"isRate", &infoPlayer::isRate},
    {"countItemBuild", &infoPlayer::countItemBuild},
    {"countConstructionBuild", &infoPlayer::countConstructionBuild},
    {"indexLevelWhenMax", &infoPlayer::indexLevelWhenMax},
    {"levelUpHPBossBazoka", &infoBoss::levelUpHPBossBazoka},
    {"levelUpHPBossGatling", &infoBoss::levelUpHPBossGatling},
    {"levelUpHPBossBoom", &infoBoss::levelUpHPBossBoom},
    {"levelUpHPBossWitch", &infoBoss::levelUpHPBossWitch},
    {"levelUpHPBossArcher", &infoBoss::levelUpHPBossArcher},
    {"levelBuildCastle", &infoBuildConstruction::levelBuildCastle},
    {"levelBuildMarket", &infoBuildConstruction::levelBuildMarket},
    {"levelBuildBank", &infoBuildConstruction::levelBuildBank},
    {"levelBuildBarrack", &infoBuildConstruction::levelBuildBarrack},
    {"levelBuildGate", &infoBuildConstruction::levelBuildGate},
    {"levelBuildLibrary", &infoBuildConstruction::levelBuildLibrary},
    {"levelBuildlake", &infoBuildConstruction::levelBuildlake},
    {"isBuildMarket", &infoBuildConstruction::isBuildMarket},
    {"isBuildBank", &infoBuildConstruction::isBuildBank},
    {"isBuildBarrack", &infoBuildConstruction::isBuildBarrack},
    {"isBuildGate", &infoBuildConstruction::isBuildGate},
    {"isBuildLibrary", &infoBuildConstruction::isBuildLibrary},
    {"isBuildLake", &infoBuildConstruction::isBuildLake},
};

TEST_F(Profile, EveryKeyLoadsIntoItsOwnField) {
    int v = 101;
    // Each key gets a different number, 101 for level, 102 for cointPlayer and so on, so two
    // swapped keys or fields can't cancel out.
    for (const auto& s : kStored) store->setInt(s.key, v++);
    engine::World w;
    auto* o = w.createObject("holders");
    o->addComponent<infoPlayer>();
    o->addComponent<infoBoss>();
    o->addComponent<infoBuildConstruction>();
    v = 101;
    for (const auto& s : kStored) EXPECT_EQ(*s.field, v++) << s.key;
    // With the table's order this is 105 + 106 = 211.
    EXPECT_EQ(infoPlayer::levelUpHP, infoPlayer::levelUpDame + infoPlayer::levelUpArmor);
}

TEST_F(Profile, EveryCounterIsWrittenUnderItsOwnKeyAndResetsToZero) {
    int v = 201;
    // No key is passed: set finds it from the counter it is given, so the argument must be the
    // static field and not a copy of it.
    for (const auto& s : kStored) profile::set(*s.field, v++);
    v = 201;
    for (const auto& s : kStored) {
        EXPECT_EQ(store->getInt(s.key), v) << s.key;
        // v moves on only here, so that both checks of a row compare with the same number.
        EXPECT_EQ(*s.field, v++) << s.key;
    }
    // The keys above were all found, so an equal count means that no stray key was written beside
    // them.
    EXPECT_EQ(store->keys().size(), std::size(kStored)) << "a counter was written under a key of its own making";
    profile::add(infoPlayer::cointPlayer, 5);
    // cointPlayer is the second row and was set to 202; add has to store the new total as well as
    // change the field.
    EXPECT_EQ(store->getInt("cointPlayer"), 202 + 5);

    profile::reset();
    for (const auto& s : kStored) EXPECT_EQ(*s.field, 0) << s.key;
    // A counter added to the game's table must also be added to kStored, or this fails.
    EXPECT_EQ(profile::fields().size(), std::size(kStored)) << "the table and the list of keys differ";
}

TEST_F(Profile, OnlyStoredCountersCanBeSetAndFamiliesTakeTheBareNumber) {
    // A derived counter is refused with an exception instead of being changed in memory and lost
    // at the next load.
    EXPECT_THROW(profile::set(infoPlayer::levelUpHP, 3), std::logic_error) << "levelUpHP has no key";
    EXPECT_FALSE(store->hasKey("levelUpHP"));
    // The number is appended without padding or separator; another format would miss the entries
    // already saved.
    EXPECT_EQ(profile::familyKey(storeKey::HatOpen, 7), "HatOpen7");
    EXPECT_EQ(profile::familyKey(storeKey::KeyLevel, 12), "KeyLevel12");
}

} // namespace

namespace {

TEST_F(Profile, CountersOutOfRangeInTheStoreAreClampedNotWrapped) {
    store->setInt("level", 2147483647);
    store->setInt("levelUpDame", 2147483647);
    store->setInt("levelUpArmor", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int can't
    // be spelled as one negated literal.
    store->setInt("cointPlayer", -2147483647 - 1);
    // Empties the log, so the text searched below comes from this load.
    engine::Log::take();
    engine::World w;
    w.createObject("profile")->addComponent<infoPlayer>();
    EXPECT_EQ(infoPlayer::level, profile::kCounterLimit);
    EXPECT_EQ(infoPlayer::cointPlayer, -profile::kCounterLimit);
    // Both parts are clamped before they are added. Adding the raw stored values would overflow
    // int.
    EXPECT_EQ(infoPlayer::levelUpHP, 2 * profile::kCounterLimit);
    std::string log;
    for (auto& line : engine::Log::take()) log += line + "\n";
    EXPECT_NE(log.find("level = 2147483647 is out of range"), std::string::npos) << log;
    // The counter already sits at the limit, so a plain addition would overflow; add must stop at
    // the limit and store that, replacing the oversized value in the store.
    profile::add(infoPlayer::level, 2147483647);
    EXPECT_EQ(infoPlayer::level, profile::kCounterLimit);
    EXPECT_EQ(store->getInt("level"), profile::kCounterLimit);
}

} // namespace
