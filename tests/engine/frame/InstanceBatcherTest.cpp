/*
 * Fills a World with MeshRenderers, runs InstanceBatcher::build() on it and checks the resulting
 * batches, instances and blob shadows. The results describe the world as it was at the latest
 * build, so a test that changes a renderer, a parent or a material builds again before looking.
 * Materials are found by name through the world's MaterialLibrary, which lets a definition change
 * without touching the renderer. The last two tests leave the batcher aside and check the
 * components that hand out material names and definitions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/frame/InstanceBatcher.h"
#include "engine/view/MaterialLibrary.h"
#include "engine/view/MaterialSet.h"
#include "engine/view/MaterialSwitcher.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/MeshRendererRegistry.h"

using namespace engine;

namespace {

class Batching : public ::testing::Test {
protected:
    // The position is local to the parent when one is given. Only the shape is set here; tests
    // change size, colour or material through the returned pointer, which works because build()
    // reads them later.
    MeshRenderer* shape(const char* name, MeshShape s, Vec3 pos = Vec3(0), GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent ? &parent->transform() : nullptr);
        o->transform().setLocalPosition(pos);
        auto* r = o->addComponent<MeshRenderer>();
        r->shape = s;
        return r;
    }
    // Compares shape and pass only, not the detail level, so a shape split into near and far
    // batches yields whichever comes first. Null when nothing matches.
    const InstanceBatcher::Batch* batchOf(MeshShape s, bool transparent = false) const {
        for (const auto* b : batcher.batches())
            if (b->key.shape == s && b->transparent == transparent) return b;
        return nullptr;
    }
    World world;
    InstanceBatcher batcher;
};

TEST_F(Batching, OneBatchPerMeshWhateverTheCount) {
    for (int i = 0; i < 300; ++i) {
        shape("box", MeshShape::Box, Vec3(i, 0, 0));
        shape("ball", MeshShape::Sphere, Vec3(i, 1, 0));
    }
    batcher.build(world);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(batchOf(MeshShape::Box)->instances.size(), 300u);
    EXPECT_EQ(batchOf(MeshShape::Sphere)->instances.size(), 300u);
    EXPECT_EQ(batcher.instanceCount(), 600u);
}

TEST_F(Batching, HiddenDisabledInactiveAndDestroyedRenderersAreNotDrawn) {
    shape("shown", MeshShape::Box);
    shape("hidden", MeshShape::Box)->visible = false;
    shape("disabled", MeshShape::Box)->setEnabled(false);
    shape("clear", MeshShape::Box)->color.a = 0;
    GameObject* off = world.createObject("off");
    shape("child", MeshShape::Box, Vec3(0), off);
    off->setActive(false);
    MeshRenderer* doomed = shape("doomed", MeshShape::Box);
    // A frame passes after destroy(), so the doomed renderer must be gone from both the build and
    // the registry count below.
    world.destroy(&doomed->gameObject());
    world.step(1.0 / 60);
    batcher.build(world);
    // Of the six boxes only "shown" is left: the others drop out through visible, enabled, zero
    // alpha, an inactive parent and destruction.
    ASSERT_EQ(batcher.instanceCount(), 1u);
    // Enabled on active objects: shown, hidden and clear (visibility and colour are read per frame).
    EXPECT_EQ(world.system<MeshRendererRegistry>().size(), 3u);
    // Reactivating the parent is enough to bring "child" back, with no step in between: shown +
    // child = 2.
    off->setActive(true);
    batcher.build(world);
    EXPECT_EQ(batcher.instanceCount(), 2u);
}

TEST_F(Batching, TheModelMatrixCarriesTheHierarchyTheOffsetAndTheSize) {
    GameObject* root = world.createObject("root");
    root->transform().setLocalPosition({10, 0, 0});
    root->transform().setLocalEulerAngles({0, 90, 0});
    MeshRenderer* r = shape("part", MeshShape::Box, {0, 0, 2}, root);
    r->size = {2, 4, 6};
    r->center = {0, 1, 0};
    batcher.build(world);
    const Mat4 m = batchOf(MeshShape::Box)->instances[0].model();
    // Read right to left: scale by size, shift by center, then the part's own transform, then the
    // parent's. The offset comes after the scale, so center y = 1 stays one unit although size y
    // is 4.
    const Mat4 expected = root->transform().localToWorldMatrix() * r->transform().localMatrix() *
                          glm::translate(Mat4(1.0f), Vec3(0, 1, 0)) * glm::scale(Mat4(1.0f), Vec3(2, 4, 6));
    // Three rows suffice: the bottom row of an affine matrix is 0, 0, 0, 1.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[c][k], expected[c][k], 1e-4f) << c << "," << k;
}

TEST_F(Batching, PartsOfDifferentParentsInterleavedStillGetTheirOwnParent) {
    GameObject* a = world.createObject("a");
    GameObject* b = world.createObject("b");
    a->transform().setLocalPosition({-5, 0, 0});
    b->transform().setLocalPosition({5, 0, 0});
    shape("a1", MeshShape::Box, Vec3(0), a);
    shape("b1", MeshShape::Box, Vec3(0), b);
    // The order a, b, a matters: a parent matrix wrongly kept from the preceding renderer would
    // put a2 at x = 5.
    shape("a2", MeshShape::Box, Vec3(0, 1, 0), a);
    batcher.build(world);
    const auto& inst = batchOf(MeshShape::Box)->instances;
    ASSERT_EQ(inst.size(), 3u);
    // The w of a row is its translation, row0 for x and row1 for y. The indices rely on instances
    // keeping creation order.
    EXPECT_FLOAT_EQ(inst[0].row0.w, -5);
    EXPECT_FLOAT_EQ(inst[1].row0.w, 5);
    EXPECT_FLOAT_EQ(inst[2].row0.w, -5);
    EXPECT_FLOAT_EQ(inst[2].row1.w, 1);
}

TEST_F(Batching, NamedMaterialsTintAndShadeAndCanChangeAtRunTime) {
    world.system<MaterialLibrary>().define({"Gold", {1, 0.8f, 0, 1}, MaterialShading::Unlit, 0});
    MeshRenderer* r = shape("coin", MeshShape::Cylinder);
    r->material = "Gold";
    r->color = {1, 0.5f, 1, 1};
    batcher.build(world);
    const MeshInstance& i = batchOf(MeshShape::Cylinder)->instances[0];
    // Material and renderer colours multiply: 0.8 * 0.5 = 0.4. The tolerance is one step of an
    // 8-bit channel.
    EXPECT_NEAR(i.colorValue().y, 0.4f, 1.0f / 255);
    EXPECT_EQ((i.params >> 8) & 255u, 255u); // unlit
    // Defining a known name again replaces it, and the untouched renderer picks that up at the
    // next build.
    world.system<MaterialLibrary>().define({"Gold", {0, 0, 1, 1}, MaterialShading::Toon, 1});
    batcher.build(world);
    const MeshInstance& j = batchOf(MeshShape::Cylinder)->instances[0];
    EXPECT_NEAR(j.colorValue().z, 1.0f, 1e-6f);
    // The low byte of params carries the definition's last number, 1 becoming 255; the byte above
    // it is 255 for Unlit and 0 for Toon.
    EXPECT_EQ(j.params & 255u, 255u);
    EXPECT_EQ((j.params >> 8) & 255u, 0u);
}

TEST_F(Batching, AnUnknownMaterialDrawsTheRenderersColourAndIsReportedOnce) {
    // The library is fetched before the log is cleared, so that only lines written afterwards are
    // counted.
    world.system<MaterialLibrary>();
    Log::clear();
    MeshRenderer* r = shape("thing", MeshShape::Box);
    r->material = "Nope";
    r->color = {0, 1, 0, 1};
    batcher.build(world);
    // The second build would add a second line if the report were made per build instead of per
    // name.
    batcher.build(world);
    EXPECT_NEAR(batchOf(MeshShape::Box)->instances[0].colorValue().y, 1.0f, 1e-6f);
    int reports = 0;
    for (const auto& l : Log::lines()) reports += l.find("\"Nope\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(Batching, SeeThroughShapesGoToTheirOwnPassAfterTheOpaqueOnes) {
    // The glass is created first, so creation order alone would give the wrong sequence. Both are
    // spheres, yet the pass splits them into two batches.
    shape("glass", MeshShape::Sphere)->color.a = 0.5f;
    shape("rock", MeshShape::Sphere);
    batcher.build(world);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_FALSE(batcher.batches()[0]->transparent);
    EXPECT_TRUE(batcher.batches()[1]->transparent);
}

TEST_F(Batching, BlobShadowsLieOnTheGroundUnderTheirCasters) {
    MeshRenderer* body = shape("body", MeshShape::Capsule, {3, 2, 7});
    body->size = {0.4f, 1, 0.4f};
    body->castShadow = true;
    MeshRenderer* big = shape("big", MeshShape::Box, {0, 0, 0});
    big->castShadow = true;
    big->shadowRadius = 2.5f;
    shape("noShadow", MeshShape::Box);
    batcher.groundHeight = 0.25f;
    batcher.build(world);
    ASSERT_EQ(batcher.shadows().size(), 2u);
    // The caster floats at y = 2, but its shadow takes only x and z from it and y from
    // groundHeight. The radius comes from the size: 0.4 / 2 = 0.2, widened to about 0.22. An
    // explicit shadowRadius, as on "big", is used unchanged.
    const Vec4 s = batcher.shadows()[0].positionRadius;
    EXPECT_FLOAT_EQ(s.x, 3);
    EXPECT_FLOAT_EQ(s.y, 0.25f);
    EXPECT_FLOAT_EQ(s.z, 7);
    EXPECT_NEAR(s.w, 0.22f, 0.01f); // half the footprint, a little wider
    EXPECT_FLOAT_EQ(batcher.shadows()[1].positionRadius.w, 2.5f);
}

TEST_F(Batching, RoundShapesFarAwayUseTheirCoarseMesh) {
    shape("near", MeshShape::Sphere, {0, 0, 2});
    shape("far", MeshShape::Sphere, {0, 0, 200});
    // As small on screen as the far ball, but a box has no coarser mesh, so its detail must stay
    // 0.
    shape("farBox", MeshShape::Box, {0, 0, 200});
    InstanceBatcher::DetailView view;
    view.eye = Vec3(0);
    view.pixelsPerUnit = 800; // a 1-unit ball 2 units away is 400 pixels, 200 away only 4
    batcher.build(world, view);
    int full = 0, coarse = 0;
    for (const auto* b : batcher.batches())
        if (b->key.shape == MeshShape::Sphere) (b->key.detail ? coarse : full) += static_cast<int>(b->instances.size());
    EXPECT_EQ(full, 1);
    EXPECT_EQ(coarse, 1);
    EXPECT_EQ(batchOf(MeshShape::Box)->key.detail, 0);
}

TEST_F(Batching, ASwitcherDressesEveryTargetInTheChosenSkin) {
    GameObject* hero = world.createObject("hero");
    MeshRenderer* body = shape("body", MeshShape::Capsule, Vec3(0), hero);
    MeshRenderer* arm = shape("arm", MeshShape::Box, Vec3(0), hero);
    // Inside the batch the fields are filled before the component wakes. Waking with index 1 then
    // applies "SkinBlue" with no call to select().
    world.beginBatch();
    auto* sw = hero->addComponent<MaterialSwitcher>();
    sw->renderers = {Ref<MeshRenderer>(body), Ref<MeshRenderer>(arm)};
    sw->materials = {"SkinRed", "SkinBlue"};
    sw->index = 1;
    world.endBatch();
    world.activateTree(hero);
    EXPECT_EQ(body->material, "SkinBlue");
    sw->select(0);
    EXPECT_EQ(arm->material, "SkinRed");
    // With two materials, 5 is out of range: index and both renderers keep what select(0) gave
    // them.
    sw->select(5); // ignored
    EXPECT_EQ(sw->index, 0);
    EXPECT_EQ(body->material, "SkinRed");
    // wear() takes a name directly, so it need not be in the materials list.
    sw->wear("Gold");
    EXPECT_EQ(arm->material, "Gold");
}

TEST_F(Batching, MaterialSetsDefineTheirMaterialsWhenTheyWake) {
    GameObject* o = world.createObject("materials");
    world.beginBatch();
    auto* set = o->addComponent<MaterialSet>();
    set->materials = {{"A", {1, 0, 0, 1}, MaterialShading::Toon, 0.2f}, {"B", {0, 1, 0, 1}, MaterialShading::Unlit, 0}};
    world.endBatch();
    world.activateTree(o);
    // Nothing here calls define(); both entries reach the library through the set's waking alone.
    const auto& lib = world.system<MaterialLibrary>();
    ASSERT_TRUE(lib.contains("A"));
    EXPECT_EQ(lib.find("B")->shading, MaterialShading::Unlit);
}

} // namespace
