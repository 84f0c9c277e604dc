/*
 * Places a crowd member against a side wall in a bare world and checks which steering side the
 * contact closes. The physics system reports the touch, wallMap turns it into a change of the
 * static flags in Drag and a log line, and the test reads both. Those flags and the log outlive
 * the world, so each case resets them first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/Drag.h"
#include "game/run/wallMap.h"

namespace {

struct WallCase {
    const char* name;
    // The wall is 0.5 wide, so one centred at 4.75 has its near face at 4.5. A member at 4.3 with
    // radius 0.4 reaches 4.7 and overlaps it by 0.2.
    float wallX;       // centre of the wall
    float memberX;     // where the member stands when it touches
    const char* tag;
    bool blocksRight;  // which side ends up refused
    bool blocksLeft;
    const char* line;  // logged, "" for none
};

class SideWalls : public ::testing::TestWithParam<WallCase> {};

TEST_P(SideWalls, BlockSteeringTowardTheirSide) {
    const WallCase& c = GetParam();
    Drag::isDragLeft = Drag::isDragRight = true;
    // A line left by an earlier case would otherwise satisfy the search below.
    engine::Log::clear();
    engine::World w;
    w.system<engine::PhysicsSystem>();

    auto* carrier = w.createObject("Carrier");
    // The body sits on the carrier and the capsule on its child, as in the crowd, so the contact
    // has to be found through the parent's body.
    carrier->addComponent<engine::Rigidbody>()->isKinematic = true;
    auto* member = w.createObject("Member", &carrier->transform());
    member->setTag(c.tag);
    member->transform().setLocalPosition({c.memberX, 0, 0});
    auto* capsule = member->addComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.9f;
    capsule->center = {0, 0.95f, 0};

    auto* wall = w.createObject("Wall");
    wall->transform().setPosition({c.wallX, 0, 0});
    auto* box = wall->addComponent<engine::BoxCollider>();
    box->size = {0.5f, 1.0f, 20.0f};
    box->center = {0, 0.5f, 0};
    wall->addComponent<wallMap>();

    // Several steps leave time for the components to wake and the contact to be reported.
    for (int i = 0; i < 6; ++i) w.step(1.0 / 60);

    EXPECT_EQ(Drag::isDragRight, !c.blocksRight);
    EXPECT_EQ(Drag::isDragLeft, !c.blocksLeft);
    const auto lines = engine::Log::lines();
    if (*c.line) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    } else {
        // An ignored member must log neither side; unrelated lines are allowed.
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "CHAMPHAI") == lines.end() &&
                    std::find(lines.begin(), lines.end(), "CHAMTRAI") == lines.end());
    }
    // Opens both sides again, so a later test in the same program does not start with a blocked
    // side.
    Drag::isDragLeft = Drag::isDragRight = true;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SideWalls,
    ::testing::Values(WallCase{"Right", 4.75f, 4.3f, "Player", true, false, "CHAMPHAI"},
                      WallCase{"Left", -4.75f, -4.3f, "Player", false, true, "CHAMTRAI"},
                      WallCase{"CentreLineCountsAsLeft", 0.0f, 0.0f, "Player", false, true, "CHAMTRAI"},
                      WallCase{"WaitingAllyIsIgnored", 4.75f, 4.3f, "allyPlayer", false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
