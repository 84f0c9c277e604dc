/*
 * Puts colliders and bare world shapes at known poses and compares the engine's answers with
 * numbers worked out by hand. The tables feed three parameterised tests: nearest point, shape
 * against shape, and contacts after a physics step. The nearest-point and contact tests build
 * objects in the fixture's world, while the narrow-phase test calls WorldShape directly and needs
 * no world. The closing tests ask the physics system for points, rays and bounds straight after
 * objects are moved, so they also hold the queries to the current transforms and not to those of
 * the last step.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/WorldShape.h"

namespace physics_test {
namespace {

using engine::Quat;
using engine::WorldShape;

// Turns about the y axis only, in degrees. At 90 a local +z lands on world +x and a local +x on
// world -z; the expected values in the tables rest on this.
Quat yaw(float degrees) { return engine::quatFromEuler({0, degrees, 0}); }

// ---- closestPoint ------------------------------------------------------------------

enum class Shape { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };

struct ClosestCase {
    const char* name;
    Shape shape;
    // Position, yaw and scale pose the object; query and expected are both in world space.
    Vec3 position;
    float yawDegrees;
    Vec3 scale;
    Vec3 query;
    Vec3 expected;
};

// The world comes from PhysicsTest, which already is a test fixture, so the parameter is mixed in
// through WithParamInterface; TestWithParam would bring in a second Test base.
class ClosestPoint : public PhysicsTest, public ::testing::WithParamInterface<ClosestCase> {};

// Runs without a physics step: closestPoint has to work from the transform as it was just set.
TEST_P(ClosestPoint, AnswersForEveryShapeUnderItsTransform) {
    const ClosestCase& c = GetParam();
    GameObject* o = world.createObject("o");
    o->transform().setPosition(c.position);
    o->transform().setRotation(yaw(c.yawDegrees));
    o->transform().setLocalScale(c.scale);
    Collider* col = nullptr;
    switch (c.shape) {
    // Full edge lengths, not half extents: unscaled faces lie at x = ±1, y = ±1 and z = ±2.
    case Shape::Box: col = box(o, Vec3(2, 2, 4)); break;
    case Shape::Sphere: col = sphere(o, 1.0f); break;
    default: {
        auto* cap = capsule(o, 0.5f, 3.0f);
        // The axis the capsule's segment runs along: 0 is x, 1 is y, 2 is z. The three capsule
        // values share the default branch and differ only here.
        cap->direction = c.shape == Shape::CapsuleX ? 0 : c.shape == Shape::CapsuleY ? 1 : 2;
        col = cap;
    }
    }
    const Vec3 p = col->closestPoint(c.query);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
}

// About 0.7071, half the diagonal of a unit square. Twice this, 1.414, is how far a 2 x 2 square
// turned by 45 degrees reaches along an axis.
const float kDiag = std::sqrt(0.5f);

// A point inside a shape is its own nearest point. A sphere takes its largest axis scale, so (1,
// 2, 1) gives radius 2 even along x. A capsule's height follows the scale along its axis: height 3
// scaled by 2 is 6, so the tip stands at y = 3, while its radius stays 0.5 because x and z are
// unscaled. For the box turned by 90 degrees the long half side of 2 points along x, hence (2, 0,
// 0).
INSTANTIATE_TEST_SUITE_P(
    Physics, ClosestPoint,
    ::testing::Values(
        // box 2 x 2 x 4
        ClosestCase{"BoxFace", Shape::Box, {0, 0, 0}, 0, Vec3(1), {5, 0, 0}, {1, 0, 0}},
        ClosestCase{"BoxCorner", Shape::Box, {10, 0, 0}, 0, Vec3(1), {15, 5, 5}, {11, 1, 2}},
        ClosestCase{"BoxInsideIsThePointItself", Shape::Box, {0, 0, 0}, 0, Vec3(1), {0.5f, -0.5f, 1.5f}, {0.5f, -0.5f, 1.5f}},
        ClosestCase{"BoxTurned90", Shape::Box, {0, 0, 0}, 90, Vec3(1), {5, 0, 0}, {2, 0, 0}},
        ClosestCase{"BoxScaled", Shape::Box, {0, 0, 0}, 0, Vec3(3, 1, 1), {5, 0, 0}, {3, 0, 0}},
        // A box of the world axes around the turned cube would answer (1.41, 0, 0.3).
        ClosestCase{"BoxTurned45Corner", Shape::Box, {0, 0, 0}, 45, Vec3(1, 1, 0.5f), {5, 0, 0.3f}, {kDiag * 2, 0, 0}},
        // sphere r = 1
        ClosestCase{"SphereOutside", Shape::Sphere, {0, 1, 0}, 0, Vec3(1), {0, 1, 4}, {0, 1, 1}},
        ClosestCase{"SphereInside", Shape::Sphere, {0, 0, 0}, 0, Vec3(1), {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}},
        ClosestCase{"SphereTakesTheLargestScale", Shape::Sphere, {0, 0, 0}, 0, Vec3(1, 2, 1), {5, 0, 0}, {2, 0, 0}},
        // capsule r = 0.5, height 3: segment half length 1
        ClosestCase{"CapsuleYSide", Shape::CapsuleY, {0, 0, 0}, 0, Vec3(1), {3, 0.5f, 0}, {0.5f, 0.5f, 0}},
        ClosestCase{"CapsuleYCap", Shape::CapsuleY, {0, 0, 0}, 0, Vec3(1), {0, 5, 0}, {0, 1.5f, 0}},
        ClosestCase{"CapsuleXCap", Shape::CapsuleX, {0, 0, 0}, 0, Vec3(1), {-5, 0, 0}, {-1.5f, 0, 0}},
        ClosestCase{"CapsuleZSide", Shape::CapsuleZ, {0, 0, 2}, 0, Vec3(1), {0, 3, 2.5f}, {0, 0.5f, 2.5f}},
        ClosestCase{"CapsuleZTurnedIntoX", Shape::CapsuleZ, {0, 0, 0}, 90, Vec3(1), {5, 0, 0}, {1.5f, 0, 0}},
        ClosestCase{"CapsuleYScaledTaller", Shape::CapsuleY, {0, 0, 0}, 0, Vec3(1, 2, 1), {0, 5, 0}, {0, 3.0f, 0}},
        ClosestCase{"CapsuleInside", Shape::CapsuleY, {0, 0, 0}, 0, Vec3(1), {0.1f, 1.2f, 0}, {0.1f, 1.2f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The side wall's test: the member's point nearest the wall tells the side.
TEST_F(PhysicsTest, ClosestPointOfAMemberTowardsAWallGivesTheWallSide) {
    GameObject* member = world.createObject("member");
    // The offset of 0.2 is smaller than the radius of 0.5, so the capsule has surface on both
    // sides of x = 0 and the sign of the answer shows which side the wall is on, not where the
    // member stands.
    member->transform().setPosition({0.2f, 0, 0});
    auto* c = capsule(member, 0.5f, 2.0f);
    EXPECT_GT(c->closestPoint({6, 0, 0}).x, 0.0f);
    EXPECT_LT(c->closestPoint({-6, 0, 0}).x, 0.0f);
}

// ---- narrow phase ------------------------------------------------------------------------

struct OverlapCase {
    const char* name;
    // Already in world space: these shapes carry their own pose and size, with no object or
    // transform behind them.
    WorldShape a, b;
    bool overlap;
};

class NarrowPhase : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(NarrowPhase, AgreesWithTheExactShapes) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(WorldShape::overlap(c.a, c.b), c.overlap);
    // The same pair the other way round. The answer must not depend on which shape comes first,
    // even when the two are of different kinds.
    EXPECT_EQ(WorldShape::overlap(c.b, c.a), c.overlap);
}

const Quat kNone{1, 0, 0, 0};
// Takes half the edge length, unlike the fixture's box(), which takes full sizes. Two default
// cubes therefore touch when their centres are exactly 1 apart.
WorldShape cube(Vec3 at, float half = 0.5f, float yawDegrees = 0) {
    return WorldShape::box(at, yaw(yawDegrees), Vec3(half));
}
WorldShape ball(Vec3 at, float r = 0.5f) { return WorldShape::sphere(at, r); }
// The two points are the ends of the inner segment; the surface reaches a further r beyond each,
// so the whole length is the distance between them plus 2r.
WorldShape pill(Vec3 a, Vec3 b, float r = 0.5f) { return WorldShape::capsule(a, b, r); }

// Exact touching counts as overlap. Near misses are set close to the limit: the ball at (0.9, 0.9)
// is 0.4 and 0.4 from the cube's corner, so 0.566 away against a radius of 0.5. The diagonal
// capsules come nearest at their midpoints: (0.85, 0.85) lies 0.495 from the corner, beyond 0.3,
// and (0.7, 0.7) lies 0.283 from it, within 0.3. The turned cube reaches x = 0.707 and so enters
// the cube whose near face is at 0.65.
INSTANTIATE_TEST_SUITE_P(
    Physics, NarrowPhase,
    ::testing::Values(
        OverlapCase{"BoxBoxTouching", cube({0, 0, 0}), cube({1, 0, 0}), true},
        OverlapCase{"BoxBoxApart", cube({0, 0, 0}), cube({1.01f, 0, 0}), false},
        // Bounds of a turned cube reach 0.707: these would meet as boxes of the world axes.
        OverlapCase{"TurnedBoxBoxCornersMiss", cube({0, 0, 0}, 0.5f, 45), cube({1.1f, 0, 1.1f}, 0.5f, 0), false},
        OverlapCase{"TurnedBoxBoxCornerIn", cube({0, 0, 0}, 0.5f, 45), cube({1.15f, 0, 0}, 0.5f, 0), true},
        OverlapCase{"BoxBoxEdgeAxisSeparates", WorldShape::box({0, 0, 0}, engine::quatFromEuler({45, 0, 0}), Vec3(0.5f)),
                    WorldShape::box({0, 1.2f, 1.2f}, engine::quatFromEuler({0, 45, 0}), Vec3(0.5f)), false},
        OverlapCase{"BoxSphereCornerMiss", cube({0, 0, 0}), ball({0.9f, 0.9f, 0}), false},
        OverlapCase{"BoxSphereFace", cube({0, 0, 0}), ball({0.95f, 0, 0}), true},
        OverlapCase{"BoxSphereInside", cube({0, 0, 0}, 2), ball({0.1f, 0, 0}, 0.1f), true},
        OverlapCase{"BoxCapsuleAlongFace", cube({0, 0, 0}), pill({0.9f, -3, 0}, {0.9f, 3, 0}), true},
        // Past the box's edge, nearest at the middle of the segment, not at its ends.
        OverlapCase{"BoxCapsuleDiagonalMiss", cube({0, 0, 0}), pill({0.5f, 1.2f, 0}, {1.2f, 0.5f, 0}, 0.3f), false},
        OverlapCase{"BoxCapsuleDiagonalHit", cube({0, 0, 0}), pill({0.5f, 0.9f, 0}, {0.9f, 0.5f, 0}, 0.3f), true},
        OverlapCase{"BoxCapsuleThrough", cube({0, 0, 0}), pill({-3, 0, 0}, {3, 0, 0}, 0.01f), true},
        OverlapCase{"TurnedBoxCapsuleMiss", cube({0, 0, 0}, 0.5f, 45), pill({0.6f, -1, 0.6f}, {0.6f, 1, 0.6f}, 0.1f), false},
        OverlapCase{"SphereSphereTouching", ball({0, 0, 0}), ball({1, 0, 0}), true},
        OverlapCase{"SphereSphereApart", ball({0, 0, 0}), ball({0, 1.01f, 0}), false},
        OverlapCase{"SphereCapsuleCap", ball({0, 1.9f, 0}), pill({0, -1, 0}, {0, 1, 0}), true},
        OverlapCase{"SphereCapsulePastCap", ball({0, 2.1f, 0}), pill({0, -1, 0}, {0, 1, 0}), false},
        OverlapCase{"CapsulesParallel", pill({0, 0, 0}, {0, 2, 0}), pill({0.9f, 1, 0}, {0.9f, 3, 0}), true},
        OverlapCase{"CapsulesCrossedApart", pill({-2, 0, 0}, {2, 0, 0}), pill({0, 1.1f, -2}, {0, 1.1f, 2}), false},
        OverlapCase{"CapsulesEndToEnd", pill({0, 0, 0}, {0, 0, 1}), pill({0, 0, 1.9f}, {0, 0, 3}), true},
        OverlapCase{"DegenerateCapsulesAreSpheres", pill({0, 0, 0}, {0, 0, 0}), pill({0.99f, 0, 0}, {0.99f, 0, 0}), true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- scaled and rotated colliders in the contact step ---------------------------------------

struct PoseCase {
    const char* name;
    // Scale and yaw of the parent, then the wall's own place and scale inside it. The mover is
    // given in world space and has no parent.
    Vec3 parentScale;
    float parentYaw;
    Vec3 localPosition;
    Vec3 localScale;
    Vec3 moverAt;
    bool contact;
};

class PosedContacts : public PhysicsTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PosedContacts, FollowTheWholeTransformChain) {
    const PoseCase& c = GetParam();
    GameObject* parent = world.createObject("parent");
    parent->transform().setLocalScale(c.parentScale);
    parent->transform().setRotation(yaw(c.parentYaw));
    GameObject* wall = object("wall", {0, 0, 0}, &parent->transform());
    // Set after parenting, so the position is read in the parent's frame and its scale and yaw act
    // on it.
    wall->transform().setLocalPosition(c.localPosition);
    wall->transform().setLocalScale(c.localScale);
    box(wall, Vec3(1, 1, 1));
    GameObject* mover = object("mover", c.moverAt);
    sphere(mover, 0.25f);
    // Only the mover gets a body; the wall is a collider alone, and that is enough for a contact.
    body(mover);
    step();
    // Only whether something was recorded in the step counts, not what or how often.
    EXPECT_EQ(!take().empty(), c.contact);
}

// The mover's radius is 0.25. A wall scaled to 6 ends at x = 3: a mover at 2.9 overlaps it, one at
// 3.3 begins at 3.05 and misses. A parent scale of 2 moves the child from 2 to 4 and widens it to
// half size 1, so it ends at 5 and meets the mover at 4.9. In the 45 degree case the mover's
// centre is 0.919 out along the diagonal, more than 0.5 + 0.25, although an unturned cube would be
// touched there.
INSTANTIATE_TEST_SUITE_P(
    Physics, PosedContacts,
    ::testing::Values(PoseCase{"ScaledLongReaches", Vec3(1), 0, {0, 0, 0}, {6, 1, 1}, {2.9f, 0, 0}, true},
                      PoseCase{"ScaledLongEnds", Vec3(1), 0, {0, 0, 0}, {6, 1, 1}, {3.3f, 0, 0}, false},
                      PoseCase{"ParentScaleCounts", Vec3(6, 1, 1), 0, {0, 0, 0}, Vec3(1), {2.9f, 0, 0}, true},
                      PoseCase{"ParentScaleMovesTheChild", Vec3(2, 1, 1), 0, {2, 0, 0}, Vec3(1), {4.9f, 0, 0}, true},
                      PoseCase{"TurnedParentTurnsTheLongSide", Vec3(1), 90, {0, 0, 0}, {6, 1, 1}, {2.9f, 0, 0}, false},
                      PoseCase{"TurnedParentLongSideAlongZ", Vec3(1), 90, {0, 0, 0}, {6, 1, 1}, {0, 0, 2.9f}, true},
                      PoseCase{"TurnedParentCarriesTheChild", Vec3(1), 90, {3, 0, 0}, Vec3(1), {0, 0, -3}, true},
                      PoseCase{"Turned45CornerMisses", Vec3(1), 45, {0, 0, 0}, {1, 1, 1}, {0.65f, 0, 0.65f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- queries ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, PointQueriesFindCollidersAsTheyStandNow) {
    GameObject* a = world.createObject("a");
    auto* ca = box(a, Vec3(2, 2, 0.2f));
    GameObject* b = world.createObject("b");
    b->transform().setPosition({0.5f, 0, 30});
    // Stands 30 deep with radius 1, so a query in space near z = 0 misses it while a query on the
    // x-y plane finds it.
    auto* cb = sphere(b, 1.0f, true);
    auto& physics = world.system<engine::PhysicsSystem>();

    EXPECT_EQ(physics.overlapPoint({0.5f, 0.5f, 0}), (std::vector<Collider*>{ca}));
    // The slab ends at z = 0.1 and the sphere begins at 29, so depth 5 lies between them.
    EXPECT_TRUE(physics.overlapPoint({0.5f, 0.5f, 5}).empty());
    // On the x-y plane depth does not matter; both stand under (0.5, 0.5).
    EXPECT_EQ(physics.overlapPoint2D({0.5f, 0.5f}), (std::vector<Collider*>{ca, cb}));
    // With false as second argument the sphere, the one collider made with the extra true, is left
    // out.
    EXPECT_EQ(physics.overlapPoint2D({0.5f, 0.5f}, false), (std::vector<Collider*>{ca}));
    EXPECT_TRUE(physics.overlapPoint2D({5, 5}).empty());

    b->transform().setPosition({10, 0, 30}); // no step needed
    EXPECT_EQ(physics.overlapPoint2D({10, 0.5f}), (std::vector<Collider*>{cb}));
    // Switching the object off takes its collider out of the queries at once, again without a
    // step.
    b->setActive(false);
    EXPECT_TRUE(physics.overlapPoint2D({10, 0.5f}).empty());
}

TEST_F(PhysicsTest, RaycastHitsTheNearestShape) {
    // The farther object is made first, so a raycast that returned the first hit in creation order
    // would fail here.
    GameObject* far = world.createObject("far");
    far->transform().setPosition({0, 0, 10});
    box(far, Vec3(2));
    GameObject* nearer = world.createObject("nearer");
    nearer->transform().setPosition({0, 0, 5});
    auto* pill = capsule(nearer, 0.5f, 3.0f);
    pill->direction = 0; // lying across the ray
    auto& physics = world.system<engine::PhysicsSystem>();
    engine::RaycastHit hit;
    // The direction has length 2, yet the distance comes back in world units: the capsule at z = 5
    // with radius 0.5 is met at 4.5, not at 2.25.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.collider, pill);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // From behind, the box comes first: its back face is at z = 11, which is 9 from z = 20.
    ASSERT_TRUE(physics.raycast({0.0f, 0, 20}, {0, 0, -1}, 100, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // The nearest surface is 4.5 away, just past the limit of 4.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 4.0f, hit)) << "beyond maxDistance";
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, 0, 1}, 100, hit));
}

TEST_F(PhysicsTest, BoundsCoverTheTurnedAndScaledShape) {
    GameObject* o = world.createObject("o");
    o->transform().setRotation(yaw(90));
    o->transform().setLocalScale({2, 1, 1});
    // Scale acts in the box's own axes before the turn: 1 x 1 x 3 becomes 2 x 1 x 3, and the yaw
    // of 90 degrees then swaps x and z, giving half sizes of 1.5 along x and 1 along z.
    auto* c = box(o, Vec3(1, 1, 3));
    const engine::Bounds b = c->bounds();
    EXPECT_NEAR(b.min.x, -1.5f, 1e-4f);
    EXPECT_NEAR(b.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(b.min.z, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 1.0f, 1e-4f);
}

} // namespace
} // namespace physics_test
