// Every static the game keeps is on one list: the claim rules and the reset
// are checked by walking it, so a new slot is covered where it is declared.
#include <algorithm>

#include "engine/core/KeptStatic.h"
#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/core/poolManager.h"
#include "game/meta/pageViewShop.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"
#include "game/ui/PoolUIManager.h"

namespace {

// The list also holds plain values such as counters, which no component claims, so the cast leaves
// them out. The pointers belong to the list.
std::vector<engine::SlotStatic*> slots() {
    std::vector<engine::SlotStatic*> out;
    for (engine::KeptStatic* s : engine::KeptStatics::all())
        if (auto* slot = dynamic_cast<engine::SlotStatic*>(s)) out.push_back(slot);
    return out;
}

// Compares addresses, so a different static with the same name would not count.
bool listed(const engine::KeptStatic* s) {
    const auto& all = engine::KeptStatics::all();
    return std::find(all.begin(), all.end(), s) != all.end();
}

// Without this the walks below would pass on an empty list.
TEST_F(RunFixture, SlotsAndCountersOfEveryFolderAreOnTheList) {
    EXPECT_TRUE(listed(&GameManager::instancerManager));
    EXPECT_TRUE(listed(&eventBattleWithEnemyInCastle::instacne));
    EXPECT_TRUE(listed(&PoolUIManager::Instance));
    EXPECT_TRUE(listed(&poolManager::m_instance));
    EXPECT_TRUE(listed(&infoPlayer::instance));
    const auto& all = engine::KeptStatics::all();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto* s) { return s->name() == "Drag::isDragLeft"; }));
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](auto* s) { return s->name() == "pageViewShop::countPage"; }));
}

TEST_F(RunFixture, EverySlotIsClaimedInTheStepItsRuleNames) {
    for (engine::SlotStatic* slot : slots()) {
        SCOPED_TRACE(slot->name());
        // A fresh world for each slot, so that no holder left from the slot before can be seen
        // claiming this one.
        world = std::make_unique<engine::World>();
        world->system<engine::Input>();
        const probe::Seen got = probe::watch(*world, *slot);
        EXPECT_TRUE(probe::matches(got, slot->rule()))
            << "claimed " << probe::describe(got) << ", its rule says " << probe::describe(slot->rule());
    }
}

TEST_F(RunFixture, ResettingTheGameSetsEveryKeptStaticBack) {
    for (engine::SlotStatic* slot : slots()) slot->addHolder(*w().createObject(slot->name()));
    // The rules name different steps for the claim, so a whole frame is run to let every holder
    // take its slot.
    w().step(kFrame);
    for (engine::KeptStatic* s : engine::KeptStatics::all()) {
        // Values have no holder to claim them, so they are moved off their first value by hand.
        if (auto* v = dynamic_cast<engine::KeptValueBase*>(s)) v->disturb();
        // Without this check a static that never changed would pass the test after the reset,
        // whether or not the reset reaches it.
        EXPECT_FALSE(s->isFirst()) << s->name() << " was not moved off its first value";
    }
    fixture::resetGameStatics();
    for (engine::KeptStatic* s : engine::KeptStatics::all()) EXPECT_TRUE(s->isFirst()) << s->name();
}

} // namespace
