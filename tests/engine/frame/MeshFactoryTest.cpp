/*
 * Measures the meshes that MeshFactory builds and checks the numbers it derives from a size or a
 * key. A MeshKey goes into build(), and boundsOf and faceNormal examine the MeshData that comes
 * out for extent, winding and closedness. Further tests check that keyFor's key and scale together
 * give back the requested size, that welding loses no triangle, and that slotOf gives distinct
 * keys distinct slots within range.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/frame/MeshFactory.h"

using namespace engine;

namespace {

struct Bounds {
    // Starts inside out so that the first vertex sets both corners. A mesh without vertices would
    // leave max below min.
    Vec3 min{1e9f}, max{-1e9f};
};
Bounds boundsOf(const MeshData& m) {
    Bounds b;
    for (const auto& v : m.vertices) b.min = glm::min(b.min, v.position), b.max = glm::max(b.max, v.position);
    return b;
}
// The cross product is deliberately not normalised: its length is twice the triangle's area, which
// the closedness check needs. Its direction follows the winding order of the indices.
Vec3 faceNormal(const MeshData& m, size_t t, Vec3* centroid = nullptr) {
    const Vec3 a = m.vertices[m.indices[3 * t]].position, b = m.vertices[m.indices[3 * t + 1]].position,
               c = m.vertices[m.indices[3 * t + 2]].position;
    if (centroid) *centroid = (a + b + c) / 3.0f;
    return glm::cross(b - a, c - a);
}

struct ShapeCase {
    const char* name;
    MeshKey key;
    // An upper limit, not the exact count.
    size_t maxTriangles;
    // False for a single sheet such as the plane, whose area vectors add up instead of cancelling.
    bool closed;
};

class EveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, IsAWellFormedUnitMeshFacingOutwards) {
    const ShapeCase& c = GetParam();
    const MeshData m = MeshFactory::build(c.key);
    ASSERT_GT(m.triangleCount(), 0u);
    EXPECT_LE(m.triangleCount(), c.maxTriangles);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Must hold before anything else runs, since the helpers index vertices without a check;
    // ASSERT ends the test here on a bad index.
    for (uint16_t i : m.indices) ASSERT_LT(i, m.vertices.size());

    const Bounds b = boundsOf(m);
    // Rings start on the z axis, so z reaches the unit box exactly; x falls
    // short by the cosine of half a segment.
    const bool round = c.key.shape != MeshShape::Box && c.key.shape != MeshShape::Plane;
    // A ring of six segments would span cos 30° = 0.866 in x, 0.134 short and just within the 0.14
    // allowed.
    EXPECT_NEAR(b.max.x - b.min.x, 1.0f, round ? 0.14f : 1e-4f);
    EXPECT_NEAR(b.max.z - b.min.z, 1.0f, 1e-4f);
    EXPECT_NEAR(0.5f * (b.max.x + b.min.x), 0.0f, 1e-4f);
    // Height is checked for centring only: the plane has none, and the torus's depends on its
    // proportion.
    EXPECT_NEAR(0.5f * (b.max.y + b.min.y), 0.0f, 1e-4f);

    Vec3 sum(0.0f);
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        Vec3 centroid;
        const Vec3 n = faceNormal(m, t, &centroid);
        sum += n;
        // Outward: away from the centre (for the torus, away from the tube's core).
        Vec3 core(0.0f);
        if (c.key.shape == MeshShape::Torus) {
            const Vec2 flat(centroid.x, centroid.z);
            // Radius of the circle at the middle of the tube. With proportion 4 the tube is 4/20 =
            // 0.2 thick, so the circle lies at 0.5 - 0.1 = 0.4. Measured from the origin instead,
            // triangles on the inner side of the ring would seem to face inwards.
            const float ring = 0.5f - 0.5f * static_cast<float>(c.key.proportion) / 20.0f;
            core = Vec3(flat.x, 0, flat.y) * (ring / std::max(glm::length(flat), 1e-6f));
        }
        // The plane passes through the origin, so the dot product below would be zero; its normals
        // must simply point up.
        if (c.key.shape == MeshShape::Plane) EXPECT_GT(n.y, 0.0f);
        else EXPECT_GT(glm::dot(n, centroid - core), 0.0f) << "triangle " << t << " faces inwards";
    }
    // A closed surface's area vectors cancel out.
    if (c.closed) {
        // A missing or flipped triangle would leave a remainder in the sum.
        EXPECT_LT(glm::length(sum), 1e-4f);
    }
    for (const auto& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

// Keys are written as shape, proportion, detail, with trailing values left to their defaults.
// Detail 1 is the coarse mesh and has a tighter limit, such as 36 triangles instead of 64 for the
// sphere.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryShape,
    ::testing::Values(ShapeCase{"box", {MeshShape::Box}, 12, true}, ShapeCase{"sphere", {MeshShape::Sphere}, 64, true},
                      ShapeCase{"capsule", {MeshShape::Capsule, 8}, 64, true},
                      ShapeCase{"squatCapsule", {MeshShape::Capsule, 4}, 64, true},
                      ShapeCase{"cylinder", {MeshShape::Cylinder}, 28, true},
                      ShapeCase{"cone", {MeshShape::Cone}, 14, true},
                      ShapeCase{"torus", {MeshShape::Torus, 4}, 120, true},
                      ShapeCase{"plane", {MeshShape::Plane}, 2, false},
                      ShapeCase{"coarseSphere", {MeshShape::Sphere, 0, 1}, 36, true},
                      ShapeCase{"coarseCapsule", {MeshShape::Capsule, 8, 1}, 48, true},
                      ShapeCase{"coarseTorus", {MeshShape::Torus, 4, 1}, 64, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFactory, WeldingSharesCornersAndKeepsEveryTriangle) {
    MeshData box = MeshFactory::box();
    // Unwelded, each of the 12 triangles has three vertices of its own: 12 * 3 = 36. Welding joins
    // those at the same position even where their face normals differ, which leaves the 8 corners.
    ASSERT_EQ(box.vertices.size(), 36u);
    box.weld();
    EXPECT_EQ(box.vertices.size(), 8u);
    EXPECT_EQ(box.triangleCount(), 12u);
    // A corner's normal is an average of its three faces: it points out of that corner.
    for (const auto& v : box.vertices)
        for (int k = 0; k < 3; ++k) EXPECT_GT(v.normal[k] * v.position[k], 0.0f);
}

TEST(MeshFactory, ACharacterOfEightPartsStaysWithinItsTriangleBudget) {
    // Body, head, two arms, two legs, hat, pack: the parts the game's characters have.
    const std::pair<MeshShape, Vec3> parts[] = {
        {MeshShape::Capsule, {0.34f, 0.56f, 0.34f}}, {MeshShape::Sphere, {0.3f, 0.3f, 0.3f}},
        {MeshShape::Box, {0.09f, 0.34f, 0.09f}},     {MeshShape::Box, {0.09f, 0.34f, 0.09f}},
        {MeshShape::Box, {0.11f, 0.3f, 0.11f}},      {MeshShape::Box, {0.11f, 0.3f, 0.11f}},
        {MeshShape::Cone, {0.26f, 0.22f, 0.26f}},    {MeshShape::Cylinder, {0.16f, 0.22f, 0.16f}}};
    size_t tris = 0;
    for (const auto& [shape, size] : parts) {
        Vec3 scale;
        // keyFor also writes the scale, which is not needed here as scaling adds no triangles. The
        // four boxes take 4 * 12 = 48, leaving 252 for the other four parts.
        tris += MeshFactory::build(MeshFactory::keyFor(shape, size, scale)).triangleCount();
    }
    EXPECT_LE(tris, 300u);
}

struct SizeCase {
    MeshShape shape;
    Vec3 size;
};

class KeyForSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(KeyForSize, TheScaledMeshHasTheAskedSize) {
    const SizeCase& c = GetParam();
    Vec3 scale;
    const MeshKey key = MeshFactory::keyFor(c.shape, c.size, scale);
    const Bounds b = boundsOf(MeshFactory::build(key));
    // The mesh has a fixed set of proportions, and the scale must make up the rest to reach the
    // requested size.
    const Vec3 drawn = (b.max - b.min) * scale;
    // Rings start on the z axis: z is exact for every shape (x may fall short by a segment's cosine).
    EXPECT_NEAR(drawn.z, c.size.z, 1e-3f);
    if (c.shape == MeshShape::Torus) {
        // The tube's thickness is quantised to twentieths of the diameter.
        EXPECT_NEAR(drawn.y, c.size.y, 0.05f * c.size.x + 1e-3f);
    } else if (c.shape != MeshShape::Plane) {
        EXPECT_NEAR(drawn.y, c.size.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeyForSize,
                         ::testing::Values(SizeCase{MeshShape::Box, {2, 3, 4}}, SizeCase{MeshShape::Sphere, {1, 0.5f, 1}},
                                           SizeCase{MeshShape::Capsule, {0.3f, 0.5f, 0.3f}},
                                           SizeCase{MeshShape::Capsule, {0.5f, 3.1f, 0.5f}},
                                           SizeCase{MeshShape::Capsule, {1, 0.4f, 1}}, // shorter than wide: a ball squashed
                                           SizeCase{MeshShape::Torus, {1.2f, 0.25f, 1.2f}},
                                           SizeCase{MeshShape::Plane, {10, 0, 30}}));

TEST(MeshFactory, EveryKeyHasItsOwnSlot) {
    std::set<int> slots;
    size_t keys = 0;
    for (uint8_t detail = 0; detail < 2; ++detail) {
        for (MeshShape s : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Plane}) {
            // Shapes without a coarse mesh have no second key to count.
            if (detail && !MeshFactory::hasCoarse(s)) continue;
            slots.insert(MeshFactory::slotOf({s, 0, detail}));
            ++keys;
        }
        // Capsule proportions start at 4 and torus proportions at 1. Both loops count keys in
        // their headers, one for each slot inserted.
        for (int q = 4; q < 4 + MeshFactory::kCapsuleSlots; ++q, ++keys)
            slots.insert(MeshFactory::slotOf({MeshShape::Capsule, static_cast<int16_t>(q), detail}));
        for (int q = 1; q <= MeshFactory::kTorusSlots; ++q, ++keys)
            slots.insert(MeshFactory::slotOf({MeshShape::Torus, static_cast<int16_t>(q), detail}));
    }
    // The set drops duplicates, so the sizes agree only if no two keys share a slot. It is also
    // sorted, so its first and last elements bound the whole range.
    EXPECT_EQ(slots.size(), keys);
    EXPECT_GE(*slots.begin(), 0);
    EXPECT_LT(*slots.rbegin(), MeshFactory::kSlotCount);
}

} // namespace
