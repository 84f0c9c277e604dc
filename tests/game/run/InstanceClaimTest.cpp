/*
 * Checks, for each single-instance component in a table, at which step it claims its static
 * instance and what happens when a second one appears.
 */
#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/run/moveCamera.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, RunInstancesAreClaimedInTheirStep) {
    // Each row pairs a component's name with a function that reads its claim in a given world, and
    // with the expected result. eventHomVang and eventLoadLevel claim when first enabled, the
    // other five when created. In every row a duplicate takes the instance over. The name is plain
    // text, so it has to be kept in step with the type by hand.
    const probe::Row rows[] = {
        {"Drag", [](engine::World& w) { return probe::claimOf(w, Drag::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"GameManager", [](engine::World& w) { return probe::claimOf(w, GameManager::instancerManager); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"cameraController", [](engine::World& w) { return probe::claimOf(w, cameraController::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"eventHomVang", [](engine::World& w) { return probe::claimOf(w, eventHomVang::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"eventLoadLevel", [](engine::World& w) { return probe::claimOf(w, eventLoadLevel::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"eventPanelGame", [](engine::World& w) { return probe::claimOf(w, eventPanelGame::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"moveCamera", [](engine::World& w) { return probe::claimOf(w, moveCamera::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
    };
    probe::expectClaims(*this, rows);
}

} // namespace
