#include <gtest/gtest.h>

#include "game/core/infoBuildConstruction.h"
#include "game/core/infoPlayer.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"

namespace {

struct Profile : ::testing::Test {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::inMemory();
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
    EXPECT_EQ(infoPlayer::levelUpHP, 5);
    EXPECT_EQ(infoPlayer::level, 7);
    EXPECT_FALSE(store->hasKey("levelUpHP")) << "levelUpHP is never stored";
}

TEST_F(Profile, ADuplicateHolderRemovesItselfButStillLoads) {
    engine::World w;
    auto* first = w.createObject("first");
    first->addComponent<infoPlayer>();
    store->setInt("cointPlayer", 42);
    auto* second = w.createObject("second");
    second->addComponent<infoPlayer>();
    EXPECT_EQ(infoPlayer::cointPlayer, 42);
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
    EXPECT_EQ(infoBuildConstruction::levelBuildlake, 4);
    EXPECT_EQ(infoBuildConstruction::isBuildLake, 1);
}

} // namespace
