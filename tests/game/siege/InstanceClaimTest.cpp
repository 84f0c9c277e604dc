#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/siege/castleManager.h"
#include "game/siege/moveBattle.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, SiegeInstancesAreClaimedInTheirStep) {
    const probe::Row rows[] = {
        {"castleManager", [](engine::World& w) { return probe::claimOf(w, castleManager::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"moveBattle", [](engine::World& w) { return probe::claimOf(w, moveBattle::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        world = std::make_unique<engine::World>();
        world->system<engine::Input>();
        const probe::Claim got = row.probe(w());
        EXPECT_EQ(got, row.expected) << "claimed " << probe::describe(got) << ", wanted "
                                     << probe::describe(row.expected);
    }
}

} // namespace
