/*
 * Checks that colliders described as content text behave like those built in code, and that broken
 * field values are reported. The first test parses a small level, instantiates it, reads the
 * fields back and then runs one physics step to see them take effect. The parameterized test needs
 * no world: it creates a component through the registry, runs the type's rules on it, breaks one
 * field and runs them again. Both register the physics components first, because parsing and
 * lookup go by type name.
 */
#include "PhysicsFixture.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/RuleReport.h"
#include "engine/physics/PhysicsComponents.h"

namespace physics_test {
namespace {

// A level piece as content writes it: the fields by their registered names.
constexpr const char* kLevel = R"({
  "name": "Piece",
  "children": [
    {"name": "Hazard", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 1]}]},
    {"name": "OffPad", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": true, "size": [4, 1, 1]}]},
    {"name": "Member", "tag": "Player", "transform": {"position": [0, 0, 5.8]},
     "components": [
       {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 2, "center": [0, 0, 0.2]},
       {"type": "Rigidbody", "isKinematic": true}
     ]}
  ]
})";

TEST_F(PhysicsTest, CollidersBuiltFromContentTakePartWithTheirFields) {
    engine::registerPhysicsComponents(engine::ComponentRegistry::instance());
    auto& content = world.system<engine::Content>();
    auto tmpl = content.parseText(kLevel, "piece");
    ASSERT_TRUE(tmpl);
    GameObject* piece = content.instantiate(*tmpl);
    ASSERT_NE(piece, nullptr);
    GameObject* hazardObject = &piece->transform().find("Hazard")->gameObject();
    auto* hazard = hazardObject->getComponent<engine::BoxCollider>();
    // Objects made from content carry no ContactLog, so one is added here. The member gets none,
    // which is why only the hazard's line is expected although both sides touch.
    hazardObject->addComponent<ContactLog>()->log = &log;
    auto* member = piece->transform().find("Member")->gameObject().getComponent<engine::CapsuleCollider>();
    ASSERT_NE(hazard, nullptr);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(hazard->isTrigger);
    EXPECT_EQ(hazard->size, Vec3(4, 1, 1));
    EXPECT_EQ(member->direction, 2);
    EXPECT_NE(member->attachedRigidbody(), nullptr);
    // Along z with its centre moved forward: the far cap reaches 5.8 + 0.2 + 0.9.
    EXPECT_NEAR(member->bounds().max.z, 6.9f, 1e-4f);
    // The hazard spans z 4.5 to 5.5 and the member's near cap reaches 5.8 + 0.2 - 0.9 = 5.1, so
    // they overlap. With the capsule upright it would begin at 5.7 and miss, so the contact also
    // depends on direction.
    step();
    EXPECT_EQ(take(), (Lines{"Hazard trigger Member"}));
    EXPECT_EQ(world.system<engine::PhysicsSystem>().lastStepStats().colliders, 2u) << "the disabled pad takes no part";
}

struct RuleCase {
    const char* type;
    // Must break exactly one rule, since the test accepts a single failure, and must cast to the
    // class registered under type.
    std::function<void(engine::Component&)> breakIt;
    const char* field;
};

class ColliderRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ColliderRules, ContentValidationNamesTheBrokenField) {
    engine::registerPhysicsComponents(engine::ComponentRegistry::instance());
    const auto* type = engine::ComponentRegistry::instance().find(GetParam().type);
    ASSERT_NE(type, nullptr);
    // The component is created on its own, without a game object, so the rules can look only at
    // its fields.
    auto c = type->create();
    // Starts from an empty report on each call, so failures found after the change cannot mix with
    // those from the defaults.
    auto check = [&] {
        engine::RuleReport report;
        for (auto& rule : type->rules) rule(type->self(c.get()), report);
        return report;
    };
    EXPECT_TRUE(check().empty()) << "defaults are valid";
    GetParam().breakIt(*c);
    const auto report = check();
    ASSERT_EQ(report.failures().size(), 1u);
    EXPECT_EQ(report.failures()[0].field, GetParam().field);
}

// The index is appended to the type because test names must be unique and CapsuleCollider occurs
// twice, giving CapsuleCollider2 and CapsuleCollider3.
INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderRules,
    ::testing::Values(
        RuleCase{"BoxCollider", [](engine::Component& c) { static_cast<engine::BoxCollider&>(c).size.y = -1; }, "size"},
        RuleCase{"SphereCollider", [](engine::Component& c) { static_cast<engine::SphereCollider&>(c).radius = -0.1f; },
                 "radius"},
        RuleCase{"CapsuleCollider", [](engine::Component& c) { static_cast<engine::CapsuleCollider&>(c).direction = 3; },
                 "direction"},
        RuleCase{"CapsuleCollider", [](engine::Component& c) { static_cast<engine::CapsuleCollider&>(c).height = -2; },
                 "height"}),
    [](const auto& info) { return std::string(info.param.type) + std::to_string(info.index); });

} // namespace
} // namespace physics_test
