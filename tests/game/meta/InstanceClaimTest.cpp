#include "game/InstanceProbe.h"
#include "game/RunFixture.h"
#include "game/meta/eventGiftKey.h"

namespace {

using engine::Duplicate;
using probe::Step;

// Each single instance of this folder is claimed in the step its contract names.
TEST_F(RunFixture, MetaInstancesAreClaimedInTheirStep) {
    const probe::Row rows[] = {
        {"eventGiftKey", [](engine::World& w) { return probe::claimOf(w, eventGiftKey::instance); }, {Step::WhenFirstEnabled, Duplicate::TakeOver}},
    };
    probe::expectClaims(*this, rows);
}

} // namespace
