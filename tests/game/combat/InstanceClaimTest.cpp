/*
 * Checks at which step three single instances of the combat code claim their static pointer, and
 * what a second one does to that claim. Each table row pairs a name with a lambda that calls
 * claimOf, and expectClaims runs the rows.
 */
#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/combat/bossManager.h"
#include "game/combat/eventShootingBoss.h"
#include "game/combat/playerManager.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, CombatInstancesAreClaimedInTheirStep) {
    // The rows differ in the step alone: playerManager claims when created, the other two when
    // first enabled.
    const probe::Row rows[] = {
        {"playerManager", [](engine::World& w) { return probe::claimOf(w, playerManager::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"bossManager", [](engine::World& w) { return probe::claimOf(w, bossManager::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"eventShootingBoss", [](engine::World& w) { return probe::claimOf(w, eventShootingBoss::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
    };
    probe::expectClaims(*this, rows);
}

} // namespace
