// Good command lines give exactly the values they name: an option read one
// off (a seed of N+1, a size with its sides swapped) passes every test that
// only looks at exit codes.
#include <gtest/gtest.h>

#include <functional>

#include "app/CommandLine.h"

namespace {

// One case: the arguments to parse and a check on the options that come out. name becomes the end
// of the test's name, so it must be unique and hold only letters, digits or underscores.
struct Good {
    const char* name;
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

class GoodCommandLines : public ::testing::TestWithParam<Good> {};

TEST_P(GoodCommandLines, GiveTheValuesTheyName) {
    const CommandLine cl = CommandLine::parse(GetParam().args);
    // Stops a refused line here and prints its error, instead of letting check compare the values
    // of a failed parse.
    ASSERT_TRUE(cl.ok()) << cl.error;
    GetParam().check(cl.options);
}

// Some cases tell a value from its absence: SeedZero needs a seed of 0 that is set, NoSeed none at
// all. Seeds come both as a separate argument and after an equals sign, and 1234567890123 does not
// fit in 32 bits. 2.75 is exact in binary, so plain equality is enough. Without --ads, adsMode
// falls back to Complete when headless and Interactive in a window.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodCommandLines,
    ::testing::Values(
        Good{"SeedZero", {"--headless", "--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        Good{"Seed", {"--headless", "--seed", "37"}, [](const Options& o) { EXPECT_EQ(o.seed, 37u); }},
        Good{"SeedInline", {"--headless", "--seed=1234567890123"},
             [](const Options& o) { EXPECT_EQ(o.seed, 1234567890123u); }},
        Good{"NoSeed", {"--headless"}, [](const Options& o) { EXPECT_FALSE(o.seed.has_value()); }},
        Good{"Levels", {"--headless", "--autoplay", "--levels", "13"},
             [](const Options& o) {
                 // --autoplay takes no value and stands just before --levels, so both must come
                 // through.
                 EXPECT_EQ(o.levels, 13);
                 EXPECT_TRUE(o.autoplay);
             }},
        Good{"Window", {"--window", "720x1280"},
             [](const Options& o) {
                 EXPECT_EQ(o.windowWidth, 720);
                 EXPECT_EQ(o.windowHeight, 1280);
             }},
        Good{"ExitAfter", {"--exit-after", "2.75"}, [](const Options& o) { EXPECT_EQ(o.exitAfter, 2.75); }},
        Good{"Clock", {"--headless", "--clock=2026-12-23T09:30:00"},
             [](const Options& o) { EXPECT_EQ(o.clock, "2026-12-23T09:30:00"); }},
        Good{"Ads", {"--headless", "--ads", "cancel"},
             [](const Options& o) { EXPECT_EQ(o.adsMode(), Options::Ads::Cancel); }},
        Good{"AdsDefaultHeadless", {"--headless"},
             [](const Options& o) { EXPECT_EQ(o.adsMode(), Options::Ads::Complete); }},
        Good{"AdsDefaultWindow", {}, [](const Options& o) { EXPECT_EQ(o.adsMode(), Options::Ads::Interactive); }},
        Good{"DataDirAndScene", {"--data-dir", "/tmp/a b", "--scene=SceneConstruction"},
             [](const Options& o) {
                 // The space stays in the path because each list element is one whole argument.
                 EXPECT_EQ(o.dataDir, "/tmp/a b");
                 EXPECT_EQ(o.scene, "SceneConstruction");
             }},
        Good{"Palette", {"--palette", "tritanopia"},
             [](const Options& o) { EXPECT_EQ(o.palette, accessibility::Palette::Tritanopia); }},
        Good{"NoPalette", {}, [](const Options& o) { EXPECT_FALSE(o.palette.has_value()); }},
        Good{"TextSize", {"--text-size", "125"}, [](const Options& o) { EXPECT_EQ(o.textSize, 125); }},
        Good{"NoTextSize", {}, [](const Options& o) { EXPECT_FALSE(o.textSize.has_value()); }},
        Good{"StoreKeepsItsArguments", {"store", "set", "level", "int", "--seed"},
             [](const Options& o) {
                 // After store, the rest belongs to the store command: --seed has no value here
                 // and must be kept as text instead of being read as the seed option.
                 EXPECT_EQ(o.mode, Options::Mode::Store);
                 EXPECT_EQ(o.storeArgs, (std::vector<std::string>{"set", "level", "int", "--seed"}));
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing may be cut down to an offered size: 125.0 and 1500 both begin with one and must still
// fail. The message is compared in full, so offering another size means changing it here too.
TEST(BadCommandLines, ATextSizeNotOfferedNamesTheChoices) {
    // 2^32 + 125 would wrap to an offered size if it were cut to an int first.
    for (const char* v : {"90", "125.0", "", "abc", "-100", "4294967421", "1500"}) {
        const CommandLine cl = CommandLine::parse({"--text-size", v});
        EXPECT_FALSE(cl.ok()) << v;
        EXPECT_EQ(cl.error, "--text-size needs 100, 125 or 150 (percent)") << v;
    }
    // With no value at all, only the failure is checked, not the message.
    EXPECT_FALSE(CommandLine::parse({"--text-size"}).ok());
}

} // namespace
