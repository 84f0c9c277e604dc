/*
 * Compares when five components claim their static instance, and what a duplicate does, with a
 * table of expected pairs. Each row holds a label, a captureless probe run on a world, and the
 * expected step and duplicate policy; expectClaims goes through them.
 */
#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPower.h"
#include "game/core/menuUpgrade.h"
#include "game/core/SoundManager.h"
#include "game/core/poolManager.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, CoreInstancesAreClaimedInTheirStep) {
    // The pool row reads m_instance directly, because poolManager::Instance() creates a pool when
    // there is none and would disturb the probe.
    const probe::Row rows[] = {
        {"infoPlayer", [](engine::World& w) { return probe::claimOf(w, infoPlayer::instance); }, {Step::WhenCreated, Duplicate::RemoveSelf}},
        {"infoPower", [](engine::World& w) { return probe::claimOf(w, infoPower::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"menuUpgrade", [](engine::World& w) { return probe::claimOf(w, menuUpgrade::instance); }, {Step::WhenCreated, Duplicate::TakeOver}},
        {"SoundManager", [](engine::World& w) { return probe::claimOf(w, SoundManager::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
        {"poolManager", [](engine::World& w) { return probe::claimOf(w, poolManager::m_instance); }, {Step::WhenCreated, Duplicate::RemoveSelf}},
    };
    probe::expectClaims(*this, rows);
}

} // namespace
