#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/ui/InitNotification.h"
#include "game/ui/eventLoadingInGame.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, UiInstancesAreClaimedInTheirStep) {
    const probe::Row rows[] = {
        {"InitNotification", [](engine::World& w) { return probe::claimOf(w, InitNotification::instance); }, {Step::WhenCreated, Duplicate::RemoveSelf}},
        {"eventLoadingInGame", [](engine::World& w) { return probe::claimOf(w, eventLoadingInGame::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"eventPanelGamePlay", [](engine::World& w) { return probe::claimOf(w, eventPanelGamePlay::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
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
