// The strength bar and the trap buttons as a window draws them, in each
// palette: a scene made here lays one tile of every level's road colour
// under a top-down camera, a trap button and an opening button on each, and
// shows the strength bar; the pixels are measured (WCAG 2.1 contrast of
// relative luminance): each button's plate against its road and the cap on
// its plate at least 3:1, the bar's two sides at least 3:1 and in the
// palette's own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "GuiProcess.h"
#include "PngImage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A missing or malformed file makes json::parse throw, which fails the test that asked for it.
json readJsonFile(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Undoes the sRGB curve for one 0 to 255 channel: 10 is 0.039 and takes the straight part, giving
// 0.003; 128 is 0.502 and takes the power, giving about 0.216.
double channelOf(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminanceOf(const PngImage::Rgb& p) {
    return 0.2126 * channelOf(p.r) + 0.7152 * channelOf(p.g) + 0.0722 * channelOf(p.b);
}
double ratio(double la, double lb) {
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// The level's road material, as the level defines it.
json roadMaterial(const json& node) {
    if (node.is_object()) {
        // A MaterialSet needs its "materials" key, as a const json cannot add a missing one. A set
        // without levelRoad does not end the search: its members are walked like any other node's.
        if (node.value("type", "") == "MaterialSet")
            for (const json& m : node["materials"])
                if (m.value("name", "") == "levelRoad") return m;
        for (auto it = node.begin(); it != node.end(); ++it)
            if (json m = roadMaterial(it.value()); !m.is_null()) return m;
    } else if (node.is_array()) {
        for (const json& v : node)
            if (json m = roadMaterial(v); !m.is_null()) return m;
    }
    // Null means nothing was found here, so the callers go on to the next branch; plain values end
    // here too.
    return nullptr;
}

constexpr int kWidth = 540, kHeight = 960;
constexpr double kOrthoSize = 18; // half the picture's height in world units
// 960 / 2 / 18 = 26.67 pixels to a unit, so the window is 20.25 units wide and just holds four
// columns of 5.
constexpr double kPixelsPerUnit = kHeight / 2.0 / kOrthoSize;
constexpr int kColumns = 4;
// The first row's upper edge, z = 7.5, falls at pixel row 280, below the strength bar's frame,
// which ends at 274.
constexpr double kTileW = 5, kTileH = 3, kGridTop = 6; // world z of the first row's centre
constexpr double kButtonX = 1.2;                       // each button's offset from its tile's centre

struct Tile {
    std::string level, colour;
    double x, z;
};

// The picture's centre is the world's origin. Rows count downwards while z grows upwards, hence
// the minus in pixelY: (-2.5, 3) lands on pixel (203, 400).
int pixelX(double x) { return static_cast<int>(std::lround(kWidth / 2.0 + x * kPixelsPerUnit)); }
int pixelY(double z) { return static_cast<int>(std::lround(kHeight / 2.0 - z * kPixelsPerUnit)); }

// Median luminance of a small square of pixels.
double patch(const PngImage& img, int cx, int cy, int half) {
    std::vector<double> v;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height) v.push_back(luminanceOf(img.at(x, y)));
    // A patch wholly outside the picture gives -1. In ratio() that makes a negative result against
    // a real luminance, which is under 3 and so counts as a failure.
    if (v.empty()) return -1;
    // Only the middle element has to be in place, so a full sort is not needed. The median keeps a
    // few stray edge pixels from shifting the value as a mean would.
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

class PaletteWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string missing = GuiProcess::missingPrerequisite();
        ASSERT_TRUE(missing.empty()) << missing;
        // Process id and palette together keep runs side by side out of each other's files.
        dir = fs::temp_directory_path() / ("bannerroad-palette-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(dir);
        fs::create_directories(dir / "content" / "scenes");
        // The game's content, with one more scene.
        const fs::path src = BR_CONTENT_DIR;
        // "scenes" is made as a real directory with its files linked one by one: were it linked
        // whole, the fixture would be written into the game's own content. The links hold
        // BR_CONTENT_DIR as it stands, so it must be absolute to resolve from here.
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / "content" / e.path().filename());
        for (const auto& e : fs::directory_iterator(src / "scenes"))
            fs::create_symlink(e.path(), dir / "content" / "scenes" / e.path().filename());
        writeScene(src);
    }
    void TearDown() override {
        // After a failure the directory stays, with the scene and any shot.png for looking at.
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Returns void because the ASSERT macros need it. They leave only this method, so it comes
    // last in SetUp; gtest then skips the test body.
    void writeScene(const fs::path& src) {
        json materials = json::array();
        json roots = json::array();
        std::vector<fs::path> levels;
        for (const auto& e : fs::directory_iterator(src / "Level")) levels.push_back(e.path());
        // Directory order is not specified. Sorting fixes each tile's place and which level stands
        // for a colour that several share.
        std::sort(levels.begin(), levels.end());
        std::map<std::string, bool> seen;
        for (const fs::path& file : levels) {
            json road = roadMaterial(readJsonFile(file));
            ASSERT_FALSE(road.is_null()) << file << " has no levelRoad";
            const std::string colour = road["color"];
            // Compared as text, so one tile serves each distinct colour string, and a failure
            // names the first level that has it.
            if (seen[colour]) continue;
            seen[colour] = true;
            const int i = static_cast<int>(tiles.size());
            // Centres the columns on x = 0 and fills rows downwards: tile 5 is in column 1, row 1,
            // so x = (1 - 1.5) * 5 = -2.5 and z = 6 - 3 = 3.
            const double x = (i % kColumns - (kColumns - 1) / 2.0) * kTileW;
            const double z = kGridTop - (i / kColumns) * kTileH;
            tiles.push_back({file.stem().string(), colour, x, z});
            // Every copy arrives named levelRoad; the number lets each tile's box ask for its own
            // material.
            road["name"] = "road" + std::to_string(i);
            materials.push_back(road);
        }
        // 28 tiles are seven rows of four, the last centred at z = -12.
        ASSERT_LE(tiles.size(), 28u) << "more road colours than the picture has tiles for";
        // The spike doors' button is the trigger button in its opening colours.
        json goOverrides;
        const json doors = readJsonFile(src / "Prefabs/SpikeDoors.json");
        for (const json& c : doors["children"])
            if (c.value("prefab", "") == "Prefabs/TriggerButton") goOverrides = c["overrides"];
        ASSERT_FALSE(goOverrides.is_null());
        // In these lists, pairs that start with a string become an object and anything else an
        // array, so a single component needs its extra pair of braces. The orthographic view keeps
        // kPixelsPerUnit the same all over the picture.
        roots.push_back({{"name", "Camera"},
                         {"tag", "MainCamera"},
                         {"transform", {{"position", {0, 40, 0}}, {"rotation", {90, 0, 0}}}},
                         {"components",
                          {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", kOrthoSize},
                            {"farClipPlane", 100}, {"backgroundColor", "#000000"}}}}});
        roots.push_back({{"prefab", "Prefabs/TrackLooks"}});
        // The same table that paletteRow() reads for the expected colours.
        roots.push_back({{"prefab", "Prefabs/Palettes"}});
        roots.push_back({{"name", "Roads"}, {"components", {{{"type", "MaterialSet"}, {"materials", materials}}}}});
        for (size_t i = 0; i < tiles.size(); ++i) {
            const Tile& t = tiles[i];
            // The box is 0.1 high and centred at -0.05, so its top lies at y = 0, where the
            // buttons are placed. Being 0.2 smaller than its cell, it leaves a gap to the next
            // tile.
            roots.push_back(
                {{"name", "Tile" + std::to_string(i)},
                 {"transform", {{"position", {t.x, 0, t.z}}}},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"shape", "Box"}, {"size", {kTileW - 0.2, 0.1, kTileH - 0.2}},
                    {"center", {0, -0.05, 0}}, {"material", "road" + std::to_string(i)}}}},
                 {"children",
                  {{{"prefab", "Prefabs/TriggerButton"}, {"name", "Trap"}, {"transform", {{"position", {-kButtonX, 0, 0}}}}},
                   {{"prefab", "Prefabs/TriggerButton"},
                    {"name", "Go"},
                    {"transform", {{"position", {kButtonX, 0, 0}}}},
                    {"overrides", goOverrides}}}}});
        }
        // The bar shown without a siege: no frame for it to hide.
        roots.push_back({{"name", "Canvas"},
                         {"components",
                          {{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"},
                            {"referenceResolution", {1080, 1920}}, {"matchWidthOrHeight", 1}}}},
                         {"children",
                          {{{"prefab", "Prefabs/UI/SiegeBar"},
                            {"name", "SiegeBar"},
                            {"overrides", {{"Frame:active", true}, {"siegeBar.frame", ""}}}}}}});
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before show() starts the game.
        std::ofstream(dir / "content" / "scenes" / "PaletteFixture.json")
            << json{{"name", "PaletteFixture"}, {"roots", roots}}.dump(1);
    }

    bool show(PngImage& img) {
        const fs::path shot = dir / "shot.png";
        // The window has to be kWidth by kHeight for pixelX and pixelY to hold. Texts are hidden
        // so that no glyph falls into a measured patch.
        std::vector<std::string> args = {"--content", (dir / "content").string(), "--scene", "PaletteFixture",
                                         "--data-dir", (dir / "data").string(), "--ads", "complete",
                                         "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                         "--palette", GetParam(), "--hide-texts",
                                         "--screenshot", shot.string(), "--exit-after", "1"};
        const GuiProcess run = GuiProcess::run(args);
        EXPECT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::string error;
        EXPECT_TRUE(PngImage::load(shot.string(), img, error)) << error << "\n" << run.output;
        EXPECT_EQ(img.width, kWidth);
        // ASSERT cannot be used in a method that returns a value, so the EXPECTs above are summed
        // up here for the caller to assert.
        return !HasFailure();
    }

    // The palette's row of the table, as content.
    json paletteRow() const {
        const json table = readJsonFile(fs::path(BR_CONTENT_DIR) / "Prefabs/Palettes.json");
        for (const json& row : table["components"][0]["listPalette"]) {
            std::string name = row["palette"];
            // The table's names are lowered to match the test's parameters; the unsigned char
            // keeps tolower defined for bytes above 127.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name == GetParam()) return row;
        }
        return nullptr;
    }

    fs::path dir;
    std::vector<Tile> tiles;
};

TEST_P(PaletteWindow, TheButtonsStandOutFromEveryRoadAndTheBarsSidesFromEachOther) {
    PngImage img;
    ASSERT_TRUE(show(img));
    // Shortfalls are gathered, so one run lists every button and road that misses its ratio.
    std::ostringstream failures;
    // 0.72 * 26.67 = 19.2, cut to 19 pixels.
    const int cornerPx = static_cast<int>(0.72 * kPixelsPerUnit); // a plate's corner, outside its ring
    for (const Tile& t : tiles) {
        // The road: the tile's strip above and below the buttons.
        const double road = std::min(patch(img, pixelX(t.x), pixelY(t.z + 1.15), 2), patch(img, pixelX(t.x), pixelY(t.z - 1.15), 2));
        for (const auto& [name, dx] : {std::pair{"trap", -kButtonX}, std::pair{"opening", kButtonX}}) {
            const int cx = pixelX(t.x + dx), cy = pixelY(t.z);
            // The lightest of the four corners counts, so a darker pixel patch at one of them does
            // not pass for the plate.
            double plate = 0;
            for (int sx : {-1, 1})
                for (int sy : {-1, 1}) plate = std::max(plate, patch(img, cx + sx * cornerPx, cy + sy * cornerPx, 1));
            const double cap = patch(img, cx, cy, 3);
            const double onRoad = ratio(plate, road), onPlate = ratio(cap, plate);
            if (onRoad < 3)
                failures << "\n  " << name << " button's plate on " << t.level << "'s road " << t.colour << ": " << onRoad << ":1";
            if (onPlate < 3) failures << "\n  " << name << " button's cap on its plate (" << t.level << "): " << onPlate << ":1";
        }
    }
    // The bar: its track's two ends, half way up (Prefabs/UI/SiegeBar: an
    // 880 x 56 bar 22 above the foot of a 184 high frame hung 364 from the
    // top, at half scale in this window; the crowd's fill starts at one half).
    const int barY = (364 + 184 - 22 - 28) / 2;
    // At half scale the bar spans columns 50 to 490 and meets in the middle at 270; columns 70 and
    // 470 lie 20 pixels inside its ends, on row 249.
    const PngImage::Rgb crowd = img.at(kWidth / 2 - 200, barY), castle = img.at(kWidth / 2 + 200, barY);
    const double sides = ratio(luminanceOf(crowd), luminanceOf(castle));
    if (sides < 3) failures << "\n  the strength bar's sides: " << sides << ":1";
    const json row = paletteRow();
    ASSERT_FALSE(row.is_null()) << GetParam();
    // Expects "#rrggbb": "#ff8000" reads as 255, 128, 0. Each channel may be off by up to 3.
    auto near = [](const PngImage::Rgb& p, const std::string& hex) {
        const int want[3] = {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
                             std::stoi(hex.substr(5, 2), nullptr, 16)};
        return std::abs(p.r - want[0]) <= 3 && std::abs(p.g - want[1]) <= 3 && std::abs(p.b - want[2]) <= 3;
    };
    EXPECT_TRUE(near(crowd, row["barCrowd"])) << "the crowd's side is not in the palette's colour: " << crowd.r << ","
                                              << crowd.g << "," << crowd.b;
    EXPECT_TRUE(near(castle, row["barCastle"])) << "the castle's side is not in the palette's colour: " << castle.r
                                                << "," << castle.g << "," << castle.b;
    EXPECT_TRUE(failures.str().empty()) << "in the " << GetParam() << " palette:" << failures.str();
}

// Each value serves as the --palette argument, the name sought in the table and the test's suffix,
// so it must be lower case and fit for a gtest name.
INSTANTIATE_TEST_SUITE_P(Palettes, PaletteWindow, ::testing::Values("normal", "deuteranopia", "protanopia", "tritanopia"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
