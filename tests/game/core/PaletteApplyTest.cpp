// Choosing a palette re-colours the world's materials at once, including
// those a prefab defines later (a boss spawned mid-level), and going back to
// the standard palette restores the scenes' own colours.
#include "game/RunFixture.h"

#include "engine/content/Content.h"
#include "engine/view/MaterialLibrary.h"
#include "game/core/infoPalette.h"

namespace {

using accessibility::Palette;

// TrackLooks brings the button materials in their standard colours, and Palettes the table behind
// infoPalette::instance. The frame lets the table wake before a test uses it.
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
        // A material that is not found gives a colour no content uses, so a comparison with a
        // palette's colour fails instead of crashing.
        return m ? m->color : engine::Color{-1, -1, -1, -1};
    }
    // The expected colour comes from the table itself, so retuning a palette does not break these
    // tests. The table must be awake and have a row for p, as neither is checked here.
    engine::Color paletteColour(Palette p, const std::string& material) {
        for (const dataPaletteColour& c : infoPalette::instance->row(p)->materials)
            if (c.material == material) return c.color;
        ADD_FAILURE() << material << " has no colour in that palette";
        return {};
    }
};

TEST_F(PaletteApply, EachPaletteRecoloursTheTrapButtonsAndStandardRestoresThem) {
    ASSERT_TRUE(infoPalette::instance.get());
    const engine::Color standard = colourOf("trackGo");
    // The second palette goes on straight over the first, so the last check also shows that the
    // standard colours are remembered from before any palette and not from the one shown last.
    for (Palette p : {Palette::Deuteranopia, Palette::Protanopia}) {
        infoPalette::apply(w(), p);
        EXPECT_EQ(colourOf("trackGo"), paletteColour(p, "trackGo")) << engine::enumName(accessibility::kPaletteNames, p);
        EXPECT_EQ(infoPalette::shownPalette(), p);
    }
    infoPalette::apply(w(), Palette::Normal);
    EXPECT_EQ(colourOf("trackGo"), standard);
}

TEST_F(PaletteApply, ABossSpawnedAfterTheChoiceWearsThePalette) {
    infoPalette::apply(w(), Palette::Tritanopia);
    // The boss's materials are first defined here, after the palette was applied, and nobody
    // applies it again.
    w().system<engine::Content>().instantiate("Prefabs/Bosses/BossGatling");
    frames(1);
    EXPECT_EQ(colourOf("bossMark"), paletteColour(Palette::Tritanopia, "bossMark"));
    EXPECT_EQ(colourOf("gatlingShirt"), paletteColour(Palette::Tritanopia, "gatlingShirt"));
    infoPalette::apply(w(), Palette::Normal);
    EXPECT_NE(colourOf("bossMark"), paletteColour(Palette::Tritanopia, "bossMark"));
}

TEST_F(PaletteApply, APaletteChosenInTheSettingsShowsAtOnceAndIsWhatTheNextStartShows) {
    // Only the setting is changed; apply is not called, so the colours must follow from the change
    // being told.
    accessibility::setPalette(Palette::Deuteranopia);
    EXPECT_EQ(infoPalette::shownPalette(), Palette::Deuteranopia);
    EXPECT_EQ(colourOf("trackButton"), paletteColour(Palette::Deuteranopia, "trackButton"));
    // The next start reads the saved choice.
    fixture::resetGameStatics();
    // The reset has cleared the palette shown, and the table waking again is what brings the saved
    // one back.
    w().system<engine::Content>().instantiate("Prefabs/Palettes");
    frames(1);
    EXPECT_EQ(infoPalette::shownPalette(), Palette::Deuteranopia);
}

TEST_F(PaletteApply, APickInTheSettingsWinsOverTheCommandLine) {
    // The forced palette is kept as a plain number, hence the cast.
    infoPalette::forced = static_cast<int>(Palette::Tritanopia);
    infoPalette::apply(w(), infoPalette::chosen());
    accessibility::setPalette(Palette::Protanopia);
    EXPECT_EQ(infoPalette::shownPalette(), Palette::Protanopia);
}

TEST_F(PaletteApply, TheTableAppliesTheForcedPaletteAsItWakes) {
    infoPalette::forced = static_cast<int>(Palette::Protanopia);
    // SetUp woke a table before anything was forced, so a second one is needed to see what waking
    // does.
    w().system<engine::Content>().instantiate("Prefabs/Palettes");
    frames(1);
    EXPECT_EQ(infoPalette::shownPalette(), Palette::Protanopia);
    EXPECT_EQ(colourOf("trackButton"), paletteColour(Palette::Protanopia, "trackButton"));
}

struct NameCase {
    const char* text;
    std::optional<Palette> want;
};

// A name must match whole: a shortened one or one with a trailing space gives no palette rather
// than the nearest.
TEST(PaletteNames, AreTheSettingsOwnAndNothingElse) {
    const NameCase cases[] = {{"deuteranopia", Palette::Deuteranopia}, {"tritanopia", Palette::Tritanopia},
                              {"normal", Palette::Normal},             {"standard", std::nullopt},
                              {"protan", std::nullopt},                {"", std::nullopt},
                              {"protanopia ", std::nullopt}};
    for (const NameCase& c : cases) EXPECT_EQ(paletteFromName(c.text), c.want) << "'" << c.text << "'";
}

} // namespace
