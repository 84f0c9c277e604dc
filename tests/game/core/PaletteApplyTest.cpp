// Choosing a palette re-colours the world's materials at once, including
// those a prefab defines later (a boss spawned mid-level), and going back to
// the standard palette restores the scenes' own colours.
#include "game/RunFixture.h"

#include "engine/content/Content.h"
#include "engine/view/MaterialLibrary.h"
#include "game/core/infoPalette.h"

namespace {

class PaletteApply : public RunFixture {
public:
    void SetUp() override {
        RunFixture::SetUp();
        w().system<engine::Content>().instantiate("Prefabs/TrackLooks");
        w().system<engine::Content>().instantiate("Prefabs/Palettes");
        frames(1);
    }
    engine::Color colourOf(const char* material) {
        const engine::Material* m = w().system<engine::MaterialLibrary>().find(material);
        return m ? m->color : engine::Color{-1, -1, -1, -1};
    }
    engine::Color paletteColour(typePalette p, const std::string& material) {
        for (const dataPaletteColour& c : infoPalette::instance->row(p)->materials)
            if (c.material == material) return c.color;
        ADD_FAILURE() << material << " has no colour in that palette";
        return {};
    }
};

TEST_F(PaletteApply, EachPaletteRecoloursTheTrapButtonsAndStandardRestoresThem) {
    ASSERT_TRUE(infoPalette::instance.get());
    const engine::Color standard = colourOf("trackGo");
    for (typePalette p : {typePalette::Deuteranopia, typePalette::Protanopia}) {
        infoPalette::apply(w(), p);
        EXPECT_EQ(colourOf("trackGo"), paletteColour(p, "trackGo")) << typePaletteName(p);
        EXPECT_EQ(infoPalette::shownPalette(), p);
    }
    infoPalette::apply(w(), typePalette::Standard);
    EXPECT_EQ(colourOf("trackGo"), standard);
}

TEST_F(PaletteApply, ABossSpawnedAfterTheChoiceWearsThePalette) {
    infoPalette::apply(w(), typePalette::Tritanopia);
    w().system<engine::Content>().instantiate("Prefabs/Bosses/BossGatling");
    frames(1);
    EXPECT_EQ(colourOf("bossMark"), paletteColour(typePalette::Tritanopia, "bossMark"));
    EXPECT_EQ(colourOf("gatlingShirt"), paletteColour(typePalette::Tritanopia, "gatlingShirt"));
    infoPalette::apply(w(), typePalette::Standard);
    EXPECT_NE(colourOf("bossMark"), paletteColour(typePalette::Tritanopia, "bossMark"));
}

TEST_F(PaletteApply, TheTableAppliesTheForcedPaletteAsItWakes) {
    infoPalette::forced = static_cast<int>(typePalette::Protanopia);
    w().system<engine::Content>().instantiate("Prefabs/Palettes");
    frames(1);
    EXPECT_EQ(infoPalette::shownPalette(), typePalette::Protanopia);
    EXPECT_EQ(colourOf("trackButton"), paletteColour(typePalette::Protanopia, "trackButton"));
}

struct NameCase {
    const char* text;
    std::optional<typePalette> want;
};

TEST(PaletteNames, ReadInAnyCaseAndNothingElse) {
    const NameCase cases[] = {{"deuteranopia", typePalette::Deuteranopia}, {"Tritanopia", typePalette::Tritanopia},
                              {"STANDARD", typePalette::Standard},         {"protan", std::nullopt},
                              {"", std::nullopt},                           {"protanopia ", std::nullopt}};
    for (const NameCase& c : cases) EXPECT_EQ(paletteFromName(c.text), c.want) << "'" << c.text << "'";
}

} // namespace
