/*
 * Checks that a colour override in MaterialLibrary hides a material's defined colour without
 * losing it. The tests define materials, set overrides before or after, and read the effective
 * colour through colourOf(); clearing must bring back the latest definition.
 */
#include "engine/view/MaterialLibrary.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialLibrary;

Material named(const char* name, Color c) {
    Material m;
    m.name = name;
    m.color = c;
    return m;
}

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1};

class MaterialOverrides : public ::testing::Test {
protected:
    engine::World world;
    // Fetched from world, so world has to stay declared above it.
    MaterialLibrary& lib = world.system<MaterialLibrary>();
    // Dereferences the lookup directly, so the material must be defined before this is called.
    Color colourOf(const char* name) const { return lib.find(name)->color; }
};

TEST_F(MaterialOverrides, AnOverrideRecoloursADefinedMaterialAndClearingPutsItBack) {
    Material m = named("cloth", kRed);
    m.rim = 0.6f;
    lib.define(m);
    const uint64_t before = lib.revision();
    lib.setColourOverride("cloth", kBlue);
    EXPECT_GT(lib.revision(), before) << "renderers must see the change on the next frame";
    EXPECT_EQ(colourOf("cloth"), kBlue);
    EXPECT_FLOAT_EQ(lib.find("cloth")->rim, 0.6f) << "only the colour changes";
    lib.setColourOverride("cloth", kGreen); // a second palette over the first
    lib.clearColourOverrides();
    EXPECT_EQ(colourOf("cloth"), kRed) << "the scene's own colour, not the first override's";
}

TEST_F(MaterialOverrides, ALaterDefinitionKeepsTheOverrideAndIsWhatClearingRestores) {
    lib.setColourOverride("bossMark", kBlue); // before any scene defined it
    lib.define(named("bossMark", kRed));      // a boss spawned mid-level
    EXPECT_EQ(colourOf("bossMark"), kBlue);
    // Redefining under an override changes only what clearing restores: blue stays visible, and
    // grey, not the earlier red, comes back.
    lib.define(named("bossMark", kGrey)); // the next boss's prefab
    EXPECT_EQ(colourOf("bossMark"), kBlue);
    lib.clearColourOverrides();
    EXPECT_EQ(colourOf("bossMark"), kGrey);
    lib.define(named("bossMark", kRed));
    EXPECT_EQ(colourOf("bossMark"), kRed) << "a cleared override must not come back";
}

TEST_F(MaterialOverrides, MaterialsWithoutAnOverrideAreLeftAlone) {
    lib.define(named("road", kGrey));
    lib.define(named("cap", kRed));
    lib.setColourOverride("cap", kBlue);
    lib.clearColourOverrides();
    // Overrides cap again after a clear, to show that clearing does not block later overrides and
    // that road stays out of both rounds.
    lib.setColourOverride("cap", kGreen);
    EXPECT_EQ(colourOf("road"), kGrey);
    EXPECT_EQ(colourOf("cap"), kGreen);
}

} // namespace
