// Hierarchy and pose: re-parenting keeps the world pose, sibling order,
// cycles, and Euler angles (z, then x, then y) against quaternions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "CoreTestSupport.h"
#include "engine/core/Math.h"

using namespace engine;

namespace {

// The defaults are the identity pose, so an empty {} in a table stands for a parent that changes
// nothing.
struct Pose {
    Vec3 position{0.0f};
    Vec3 euler{0.0f};
    Vec3 scale{1.0f};
};

void apply(Transform& t, const Pose& p) {
    t.setLocalPosition(p.position);
    t.setLocalEulerAngles(p.euler);
    t.setLocalScale(p.scale);
}

::testing::AssertionResult matricesNear(const Mat4& a, const Mat4& b, float tol = 1e-4f) {
    // The tolerance is absolute for elements up to 1 and relative above: at 1e-4 an element of 20
    // may be off by 0.002. The first index is the column, as glm stores matrices.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::fabs(a[c][r] - b[c][r]) > tol * std::max(1.0f, std::fabs(a[c][r])))
                return ::testing::AssertionFailure()
                       << "element [" << c << "][" << r << "]: " << a[c][r] << " vs " << b[c][r];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameRotation(const Quat& a, const Quat& b, float tol = 1e-5f) {
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so a tolerance of 1e-5 lets about
    // half a degree pass.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1.0f - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "|dot| = " << d;
}

::testing::AssertionResult vecNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    // The length of the difference is compared, so the tolerance bounds all three axes together
    // and not each one alone.
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// The child starts under oldParent and moves under newParent, which itself hangs below
// newGrandParent.
struct ReparentCase {
    const char* name;
    Pose oldParent, newGrandParent, newParent, child;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name instead of
// its bytes.
std::ostream& operator<<(std::ostream& os, const ReparentCase& c) { return os << c.name; }

// Where a parent's scale is uneven, the turns are quarter turns or none. At a slanted angle the
// new local matrix would need shear, which position, rotation and scale cannot hold. In
// NonUniformParentTurnedQuarter the child's x axis comes to lie along the parent's z axis, which
// is scaled by 3. Its local position therefore becomes (5, 0, 2/3) and its local scale (2/3, 1,
// 1).
const ReparentCase kReparentCases[] = {
    {"RotatedParent", {}, {}, {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}}, {{4, 5, 6}, {10, 20, 30}, {1, 1, 1}}},
    {"RotatedUniformlyScaledParent", {}, {}, {{-2, 0, 7}, {30, 45, 60}, {2, 2, 2}}, {{1, 1, 1}, {0, 0, 90}, {3, 3, 3}}},
    {"FromScaledToRotatedParent", {{5, 0, 0}, {0, 0, 45}, {0.5f, 0.5f, 0.5f}}, {}, {{0, 3, 0}, {90, 0, 0}, {4, 4, 4}},
     {{1, 2, 3}, {15, 25, 35}, {2, 2, 2}}},
    {"NonUniformParent", {}, {}, {{1, 0, 0}, {0, 0, 0}, {2, 3, 4}}, {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}}},
    {"NonUniformParentTurnedQuarter", {}, {}, {{0, 0, 5}, {0, 90, 0}, {1, 1, 3}}, {{2, 0, 0}, {0, 0, 0}, {2, 1, 1}}},
    {"NonUniformToNonUniform", {{0, 1, 0}, {0, 0, 0}, {3, 1, 2}}, {}, {{2, 2, 2}, {0, 0, 90}, {1, 2, 1}},
     {{0, 0, 1}, {0, 90, 0}, {1, 2, 1}}},
    {"NestedRotatedAndScaledParents", {}, {{10, 0, 0}, {0, 180, 0}, {2, 2, 2}}, {{0, 1, 0}, {0, 0, 90}, {1, 3, 1}},
     {{3, 3, 3}, {90, 0, 0}, {1, 1, 1}}},
};

class Reparent : public coretest::WorldFixture, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsTheWorldPose) {
    const ReparentCase& c = GetParam();
    auto* oldParent = object("Old");
    apply(oldParent->transform(), c.oldParent);
    auto* grand = object("Grand");
    apply(grand->transform(), c.newGrandParent);
    auto* newParent = object("New", grand);
    apply(newParent->transform(), c.newParent);
    auto* child = object("Child", oldParent);
    apply(child->transform(), c.child);

    Transform& t = child->transform();
    // Copies taken before the move. They are the reference both for the new parent and for the
    // later return to a root.
    const Mat4 before = t.localToWorldMatrix();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // Without a second argument the world pose is kept, so setParent has to solve for a new local
    // pose: the inverse of the new parent's world matrix times the old world matrix.
    t.setParent(&newParent->transform());
    // Stops the test if the move did not happen. The child would then still have its old pose and
    // the checks below would pass for nothing.
    ASSERT_EQ(t.parent(), &newParent->transform());
    EXPECT_TRUE(matricesNear(t.localToWorldMatrix(), before));
    EXPECT_TRUE(vecNear(t.position(), position));
    EXPECT_TRUE(sameRotation(t.rotation(), rotation));

    // And back to a root: the world pose becomes the local one.
    t.setParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_TRUE(matricesNear(t.localToWorldMatrix(), before));
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Reparent, ::testing::ValuesIn(kReparentCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TransformHierarchy : public coretest::WorldFixture {};

TEST_F(TransformHierarchy, ReparentWithoutKeepingWorldPoseKeepsLocalValues) {
    auto* p = object("P");
    apply(p->transform(), {{1, 2, 3}, {0, 90, 0}, {2, 2, 2}});
    auto* c = object("C");
    apply(c->transform(), {{4, 5, 6}, {10, 20, 30}, {1, 2, 3}});
    const Quat rot = c->transform().localRotation();
    c->transform().setParent(&p->transform(), false);
    EXPECT_EQ(c->transform().localPosition(), Vec3(4, 5, 6));
    EXPECT_EQ(c->transform().localRotation(), rot);
    EXPECT_EQ(c->transform().localScale(), Vec3(1, 2, 3));
    // The local (4, 5, 6) is scaled by 2 to (8, 10, 12), turned a quarter about y to (12, 10, -8)
    // and moved by the parent's position, which gives (13, 12, -5).
    EXPECT_TRUE(vecNear(c->transform().position(), Vec3(1, 2, 3) + glm::angleAxis(kPi / 2, Vec3(0, 1, 0)) * Vec3(8, 10, 12)));
}

TEST_F(TransformHierarchy, WorldPositionSetterGoesThroughParents) {
    auto* p = object("P");
    apply(p->transform(), {{1, 0, 0}, {0, 0, 90}, {2, 2, 2}});
    auto* c = object("C", p);
    // The setter has to undo the parent: (3, 4, 5) less its position is (2, 4, 5), turned back
    // about z it is (4, -2, 5), and halved it gives the local position (2, -1, 2.5).
    c->transform().setPosition({3, 4, 5});
    EXPECT_TRUE(vecNear(c->transform().position(), {3, 4, 5}));
    EXPECT_TRUE(vecNear(p->transform().inverseTransformPoint({3, 4, 5}), c->transform().localPosition()));
    c->transform().setRotation(quatFromEuler({10, 20, 30}));
    EXPECT_TRUE(sameRotation(c->transform().rotation(), quatFromEuler({10, 20, 30})));
}

TEST_F(TransformHierarchy, SiblingIndexGetAndSet) {
    auto* p = object("P");
    std::vector<GameObject*> kids;
    for (const char* n : {"A", "B", "C", "D"}) kids.push_back(object(n, p));
    // The names are single letters, so the joined string reads as the order from first child to
    // last.
    auto order = [&] {
        std::string s;
        for (size_t i = 0; i < p->transform().childCount(); ++i) s += p->transform().child(i)->gameObject().name();
        return s;
    };
    EXPECT_EQ(kids[2]->transform().siblingIndex(), 2);

    struct Move {
        const char* who;
        int to;
        const char* expected;
    };
    // Each move starts from the order the one before it left. The index is the place the child has
    // afterwards: "A" to 2 in ABCD is taken out and put back as BCAD. Values outside the range are
    // clamped, so -5 means first and 99 means last.
    const Move moves[] = {
        {"D", 0, "DABC"}, {"D", 3, "ABCD"}, {"A", 2, "BCAD"}, {"B", -5, "BCAD"}, {"B", 99, "CADB"}, {"A", 1, "CADB"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.who) + " to " + std::to_string(m.to));
        p->transform().find(m.who)->setSiblingIndex(m.to);
        EXPECT_EQ(order(), m.expected);
    }
    p->transform().find("B")->setAsFirstSibling();
    EXPECT_EQ(order(), "BCAD");
    p->transform().find("B")->setAsLastSibling();
    EXPECT_EQ(order(), "CADB");
    EXPECT_EQ(p->transform().find("D")->siblingIndex(), 2);
}

TEST_F(TransformHierarchy, RootsHaveSiblingOrderToo) {
    auto* a = object("A");
    object("B");
    // Roots have no parent to keep their order, so the world's own list of scene roots must change
    // here.
    a->transform().setAsLastSibling();
    ASSERT_EQ(w().sceneRoots().size(), 2u);
    EXPECT_EQ(w().sceneRoots()[0]->name(), "B");
    EXPECT_EQ(a->transform().siblingIndex(), 1);
}

TEST_F(TransformHierarchy, CyclesAreRefused) {
    auto* a = object("A");
    auto* b = object("B", a);
    auto* c = object("C", b);
    c->transform().setLocalPosition({1, 2, 3});
    // A under C would close a loop of three, and a walk up the parents would never end. The
    // request is logged and the old parents stay.
    a->transform().setParent(&c->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    // An object also counts as its own descendant, so this refusal logs the same message and
    // brings the count below to two.
    a->transform().setParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(c->transform().parent(), &b->transform());
    EXPECT_EQ(logCount("own descendant"), 2);
    EXPECT_EQ(w().sceneRoots().size(), 1u);
}

// The holder of the objects kept across scenes is hidden like the scene's:
// a kept object is a root, and a child let go under it stays among the kept.
TEST_F(TransformHierarchy, KeptObjectsAreRootsOfTheKeptSet) {
    auto* k = object("Keeper");
    auto* c = object("Child", k);
    k->transform().setLocalPosition({1, 2, 3});
    c->transform().setLocalPosition({0, 1, 0});
    w().dontDestroyOnLoad(k);
    EXPECT_EQ(k->transform().parent(), nullptr);
    EXPECT_EQ(k->parentObject(), nullptr);
    EXPECT_EQ(c->transform().root(), &k->transform());
    // Letting go inside the kept set must lead to the top of that set, and the hidden holder must
    // not show up as the parent.
    c->transform().setParent(nullptr);
    EXPECT_EQ(c->transform().parent(), nullptr);
    // The keeper has no turn or scale, so the world position is the plain sum (1, 2, 3) + (0, 1,
    // 0) and can be compared exactly.
    EXPECT_EQ(c->transform().localPosition(), Vec3(1, 3, 3));
    // The hidden holder may add nothing to the pose: for a root, world and local matrix are equal
    // to the last bit.
    EXPECT_EQ(k->transform().localToWorldMatrix(), k->transform().localMatrix());
}

TEST_F(TransformHierarchy, DetachChildrenMakesThemRootsKeepingTheirPose) {
    auto* p = object("P");
    apply(p->transform(), {{1, 2, 3}, {0, 45, 0}, {2, 2, 2}});
    auto* a = object("A", p);
    auto* b = object("B", a);
    a->transform().setLocalPosition({1, 0, 0});
    const Vec3 worldA = a->transform().position();
    EXPECT_EQ(b->transform().root(), &p->transform());
    EXPECT_TRUE(b->transform().isChildOf(&p->transform()));
    EXPECT_EQ(b->path(), "P/A/B");
    // Only the direct children are let go. B stays under A, so its root changes from P to A.
    p->transform().detachChildren();
    EXPECT_EQ(p->transform().childCount(), 0u);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(vecNear(a->transform().position(), worldA));
    EXPECT_EQ(b->transform().root(), &a->transform());
    // No Recorder was added in this test, so the search up the parents has to end at the root with
    // null.
    EXPECT_EQ(b->getComponentInParent<coretest::Recorder>(), nullptr);
}

TEST_F(TransformHierarchy, FindByNameAndPath) {
    auto* a = object("A");
    auto* b = object("B", a);
    object("C", b);
    auto* hidden = object("Hidden", b);
    hidden->setActive(false);
    // C was created before Hidden, so it is child 0 of B. The path is read from A downwards and
    // does not name A itself.
    EXPECT_EQ(a->transform().find("B/C"), &b->transform().child(0)->gameObject().transform());
    EXPECT_EQ(a->transform().find("B/X"), nullptr);
    EXPECT_EQ(w().find("A/B/C")->name(), "C");
    // The world's find takes a full path from a root or a bare name at any depth, and it passes
    // over inactive objects.
    EXPECT_EQ(w().find("C")->name(), "C");
    EXPECT_EQ(w().find("Hidden"), nullptr);
    EXPECT_EQ(w().findIncludingInactive("A/B/Hidden"), hidden);
}

// The world matrix a transform keeps between reads must follow every
// change up its chain, and give the very bits a walk up the chain gives.
TEST_F(TransformHierarchy, AKeptWorldPoseFollowsEveryChangeUpTheChain) {
    // Grand, parent and child hang below each other; other is a separate root that serves as a new
    // parent.
    struct Chain {
        GameObject *grand, *parent, *child, *other;
    };
    // The change is also given the world, since moving an object to the kept set is a call on the
    // world and not on a transform.
    struct Case {
        const char* name;
        std::function<void(Chain&, World&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Chain&, World&) {}},
        {"the same value written again", [](Chain& c, World&) { c.parent->transform().setLocalPosition({0, 1, 0}); }},
        {"the child moved", [](Chain& c, World&) { c.child->transform().setLocalPosition({7, 0, 0}); }},
        {"the parent moved", [](Chain& c, World&) { c.parent->transform().setLocalPosition({0, 3, 0}); }},
        {"the grandparent turned", [](Chain& c, World&) { c.grand->transform().setLocalEulerAngles({0, 30, 0}); }},
        {"the grandparent scaled", [](Chain& c, World&) { c.grand->transform().setLocalScale({2, 2, 2}); }},
        {"the parent placed in the world", [](Chain& c, World&) { c.parent->transform().setPosition({5, 5, 5}); }},
        {"the child moved to another parent",
         [](Chain& c, World&) { c.child->transform().setParent(&c.other->transform(), false); }},
        {"the parent moved to another parent, keeping its pose",
         [](Chain& c, World&) { c.parent->transform().setParent(&c.other->transform(), true); }},
        {"the parent moved to another parent",
         [](Chain& c, World&) { c.parent->transform().setParent(&c.other->transform(), false); }},
        {"the grandparent made a root of the kept set", [](Chain& c, World& w) { w.dontDestroyOnLoad(c.grand); }},
        {"the parent let go to the root", [](Chain& c, World&) { c.parent->transform().setParent(nullptr, false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets its own world, so none starts from poses an earlier change left behind.
        World world;
        Chain c{world.createObject("Grand"), nullptr, nullptr, world.createObject("Other")};
        c.parent = world.createObject("Parent", &c.grand->transform());
        c.child = world.createObject("Child", &c.parent->transform());
        apply(c.grand->transform(), {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}});
        apply(c.parent->transform(), {{0, 1, 0}, {0, 0, 45}, {1, 1, 1}});
        apply(c.child->transform(), {{1, 0, 0}, {10, 0, 0}, {1, 1, 1}});
        apply(c.other->transform(), {{-4, 0, 2}, {0, 0, 90}, {3, 3, 3}});
        // Fill every link's kept pose, then change one thing.
        for (GameObject* o : {c.grand, c.parent, c.child, c.other}) {
            // The results are dropped on purpose. Without these reads nothing would be kept yet,
            // and an update missed after the change would go unseen.
            o->transform().worldToLocalMatrix();
            o->transform().rotation();
        }
        const Vec3 before = c.child->transform().position();
        k.change(c, world);
        for (GameObject* o : {c.grand, c.parent, c.child}) {
            const Transform& t = o->transform();
            // The product grows from the child outwards: grand * (parent * child). Floating-point
            // products round differently when grouped as (grand * parent) * child, so a kept
            // matrix built that way could fail the bit comparison.
            Mat4 walked = t.localMatrix();
            for (const Transform* p = t.parent(); p; p = p->parent()) walked = p->localMatrix() * walked;
            const Mat4 kept = t.localToWorldMatrix();
            // memcmp is stricter than ==, as it also tells 0 from -0.
            EXPECT_EQ(std::memcmp(&kept, &walked, sizeof(Mat4)), 0) << o->name() << "'s world matrix";
            const Mat4 inverse = glm::inverse(walked), keptInverse = t.worldToLocalMatrix();
            EXPECT_EQ(std::memcmp(&keptInverse, &inverse, sizeof(Mat4)), 0) << o->name() << "'s inverse";
            // Rotations are composed by a walk of their own and not taken out of the matrix, so
            // scale never enters them.
            Quat rotation = t.localRotation();
            for (const Transform* p = t.parent(); p; p = p->parent()) rotation = p->localRotation() * rotation;
            const Quat keptRotation = t.rotation();
            EXPECT_EQ(std::memcmp(&keptRotation, &rotation, sizeof(Quat)), 0) << o->name() << "'s rotation";
        }
        const Transform* p = c.child->transform().parent();
        // The position is the local one put through the parent's matrix, with w = 1 so that the
        // parent's translation counts. A root's position is its local one.
        const Vec3 walkedPosition = p ? Vec3(p->localToWorldMatrix() * Vec4(c.child->transform().localPosition(), 1))
                                      : c.child->transform().localPosition();
        EXPECT_EQ(c.child->transform().position(), walkedPosition);
        // The control case: with no change in between, a second read must give exactly the first
        // result.
        if (std::string(k.name) == "nothing") {
            EXPECT_EQ(c.child->transform().position(), before);
        }
    }
}

TEST_F(TransformHierarchy, LookAtTurnsForwardToTheTarget) {
    auto* o = object("O");
    o->transform().setPosition({1, 0, 1});
    // The target lies 5 units down the z axis at the same height, so this is a half turn about y
    // and up must stay upright.
    o->transform().lookAt({1, 0, -4});
    EXPECT_TRUE(vecNear(o->transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(vecNear(o->transform().up(), {0, 1, 0}));
}

// Euler angles in degrees, each in [0, 360), applied z, then x, then y.
class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

TEST_P(EulerRoundTrip, QuaternionGivesTheAnglesBack) {
    const Vec3 e = GetParam();
    const Quat q = quatFromEuler(e);
    const Vec3 back = eulerFromQuat(q);
    // The rotations are compared first, because at a quarter turn in x different angles can
    // describe the same rotation.
    EXPECT_TRUE(sameRotation(quatFromEuler(back), q, 1e-6f));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        // -0 passes the check for >= 0, so the sign bit needs a test of its own.
        EXPECT_FALSE(std::signbit(back[i])) << "no -0 in dumps";
        EXPECT_LT(back[i], 360.0f);
    }
    // deltaAngle turns 270 into -90, so both quarter turns are caught. There y and z turn about
    // the same line and cannot be told apart. The limit is narrow enough that 89.9 and 270.2 still
    // have their angles compared.
    const bool gimbal = std::fabs(std::fabs(deltaAngle(0, e.x)) - 90.0f) < 1e-3f;
    if (!gimbal) {
        // Near a quarter turn in x the other two angles are badly conditioned.
        const float tol = 2e-3f / std::max(std::fabs(std::cos(e.x * kDeg2Rad)), 0.05f);
        // Compared through deltaAngle, so 359.999 counts as close to 0. The tolerance is 0.002
        // degrees at x = 0 and grows to at most 0.04, which applies at 89.9.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(deltaAngle(back[i], e[i]), 0.0f, tol) << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EulerRoundTrip,
                         ::testing::Values(Vec3(0, 0, 0), Vec3(30, 0, 0), Vec3(0, 45, 0), Vec3(0, 0, 60),
                                           Vec3(10, 20, 30), Vec3(300, 120, 45), Vec3(45, 270, 90),
                                           Vec3(80, 10, 350), Vec3(89.9f, 30, 20), Vec3(270.2f, 200, 100),
                                           Vec3(89.5f, 0, 0), Vec3(1, 359, 180), Vec3(90, 30, 0),
                                           Vec3(270, 0, 45)),
                         [](const auto& info) {
                             // Ten times the angle keeps one decimal without a point, which a test
                             // name may not hold: (89.5, 0, 0) becomes 895_0_0.
                             std::string n;
                             for (int i = 0; i < 3; ++i) n += (i ? "_" : "") + std::to_string(int(info.param[i] * 10));
                             return n;
                         });

struct RotatedVector {
    Vec3 euler, in, out;
};

TEST(EulerOrder, ZThenXThenY) {
    // The first three cases turn about one axis each and fix the signs. The last three combine two
    // axes and would land elsewhere in another order: {90, 0, 90} with x first would give (0, 1,
    // 0).
    const RotatedVector cases[] = {
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first: right turns to up, then x turns up to forward.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        // x before y: forward pitches down, the yaw leaves it down.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        // z before y: up rolls to left, then yaw turns left to forward.
        {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        EXPECT_TRUE(vecNear(quatFromEuler(c.euler) * c.in, c.out, 1e-5f));
    }
    // The rightmost factor acts first, so y * x * z means z, then x, then y. Three unequal angles
    // keep a mix-up of axes from cancelling out.
    const Quat composed = glm::angleAxis(0.3f, Vec3(0, 1, 0)) * glm::angleAxis(0.2f, Vec3(1, 0, 0)) *
                          glm::angleAxis(0.1f, Vec3(0, 0, 1));
    EXPECT_TRUE(sameRotation(quatFromEuler(Vec3(0.2f, 0.3f, 0.1f) * kRad2Deg), composed, 1e-6f));
}

TEST(MathHelpers, DeltaAngleAndMoveTowards) {
    EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(deltaAngle(0, 180), 180);
    // A half turn is equally long both ways; the positive one is chosen, so -180 comes back as
    // 180.
    EXPECT_FLOAT_EQ(deltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(0, -10, 3), -3);
    // The step stops at the target: 9 + 3 would overshoot to 12.
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
    // Negative values wrap upwards, where fmod would keep the sign and give -1.
    EXPECT_FLOAT_EQ(repeat(-1, 360), 359);
}

} // namespace
