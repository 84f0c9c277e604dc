/*
 * Checks when each single-instance component of the interface takes its static instance, and what
 * a second copy does. Each row pairs a name with a function that reads the claim in a given world
 * and with the expected step and duplicate rule, and the probe compares the two.
 */
#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/ui/InitNotification.h"
#include "game/ui/PoolUIManager.h"
#include "game/ui/eventAniCoint.h"
#include "game/ui/eventPanelWin.h"
#include "game/ui/runAniIconBuild.h"
#include "game/ui/eventLoadingInGame.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, UiInstancesAreClaimedInTheirStep) {
    // InitNotification alone removes the newcomer; in the other rows the newer copy takes over.
    // The two icon flights claim when first enabled, not on creation, so an inactive one holds no
    // claim yet.
    const probe::Row rows[] = {
        {"InitNotification", [](engine::World& w) { return probe::claimOf(w, InitNotification::instance); }, {Step::WhenCreated, Duplicate::RemoveSelf}},
        {"eventLoadingInGame", [](engine::World& w) { return probe::claimOf(w, eventLoadingInGame::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"eventPanelGamePlay", [](engine::World& w) { return probe::claimOf(w, eventPanelGamePlay::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"eventPanelWin", [](engine::World& w) { return probe::claimOf(w, eventPanelWin::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"PoolUIManager", [](engine::World& w) { return probe::claimOf(w, PoolUIManager::Instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"eventAniCoint", [](engine::World& w) { return probe::claimOf(w, eventAniCoint::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"runAniIconBuild", [](engine::World& w) { return probe::claimOf(w, runAniIconBuild::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
    };
    probe::expectClaims(*this, rows);
}

} // namespace
