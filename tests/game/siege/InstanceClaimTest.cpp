/*
 * Checks when each single instance of the siege code is claimed and what happens when a second
 * object claims it. A table pairs each component with a reader for its static instance and the
 * expected step and duplicate rule; the shared probe then runs all rows against the run scene.
 */
#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"
#include "game/siege/infoEnemyCastle.h"
#include "game/siege/moveBattle.h"
#include "game/siege/siegeBar.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, SiegeInstancesAreClaimedInTheirStep) {
    // The reader is a function and not a stored value, so the probe can ask again after each step.
    // A new single instance needs its own row here.
    const probe::Row rows[] = {
        {"castleManager", [](engine::World& w) { return probe::claimOf(w, castleManager::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"infoEnemyCastle", [](engine::World& w) { return probe::claimOf(w, infoEnemyCastle::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"eventBattleWithEnemyInCastle", [](engine::World& w) { return probe::claimOf(w, eventBattleWithEnemyInCastle::instacne); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"moveBattle", [](engine::World& w) { return probe::claimOf(w, moveBattle::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"siegeBar", [](engine::World& w) { return probe::claimOf(w, siegeBar::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
    };
    probe::expectClaims(*this, rows);
}

} // namespace
