// The real game in a real window (under Xvfb when there is no display): the
// GuiFixture scene rendered, saved as a PNG and checked at known places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "GuiProcess.h"
#include "PngImage.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

bool near(PngImage::Rgb p, Rgb c, int tolerance) {
    return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance;
}

// Pixels of the box [x0, x1) x [y0, y1) that pass `test`.
int countIn(const PngImage& img, int x0, int y0, int x1, int y1, const std::function<bool(PngImage::Rgb)>& test) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += test(img.at(x, y)) ? 1 : 0;
    return n;
}

std::string describe(PngImage::Rgb p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

class GuiWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string missing = GuiProcess::missingPrerequisite();
        ASSERT_TRUE(missing.empty()) << missing;
        dir = fs::temp_directory_path() / ("bannerroad-gui-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs the fixture scene and loads the screenshot it wrote.
    PngImage screenshot(std::vector<std::string> extra = {}) {
        const std::string shot = (dir / "shot.png").string();
        std::vector<std::string> args = {"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--ads", "complete",
                                         "--screenshot", shot, "--exit-after", "1.5"};
        args.insert(args.end(), extra.begin(), extra.end());
        last = GuiProcess::run(args);
        PngImage img;
        EXPECT_FALSE(last.timedOut) << last.output;
        EXPECT_EQ(last.exitCode, 0) << last.output;
        std::string error;
        EXPECT_TRUE(PngImage::load(shot, img, error)) << error << "\n" << last.output;
        return img;
    }

    fs::path dir;
    GuiProcess last;
};

TEST_F(GuiWindow, FixtureSceneShowsSkyCharactersParticlesAndUiWhereTheyAre) {
    const PngImage img = screenshot({"--window", "540x960"});
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);

    // Not blank: a rendered scene has many colours.
    std::set<int> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const auto p = img.at(x, y);
            colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
        }
    EXPECT_GT(colours.size(), 150u);

    // The sky at the top is the camera's background colour.
    EXPECT_TRUE(near(img.at(270, 6), {0x2f, 0x8f, 0xe0}, 24)) << describe(img.at(270, 6));
    EXPECT_TRUE(near(img.at(20, 6), {0x2f, 0x8f, 0xe0}, 24)) << describe(img.at(20, 6));

    // The yellow panel (900 x 300 reference pixels, 250 below the top edge) at half scale.
    EXPECT_TRUE(near(img.at(90, 125), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(90, 125));
    EXPECT_TRUE(near(img.at(470, 70), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(470, 70));
    // Its title is dark text across the middle.
    const int ink = countIn(img, 140, 95, 400, 155, [](auto p) { return p.r < 110 && p.g < 90; });
    EXPECT_GT(ink, 1500) << "text pixels in the panel's middle";

    // The last glyph of each batch is drawn: the "p" that ends the hint (the
    // screen batch's last quad) and the "0" of the world label "+10".
    auto white = [](auto p) { return p.r > 225 && p.g > 225 && p.b > 225; };
    // The hint is one line, shrunk to fit its rect's width (two lines would overflow its height).
    EXPECT_GT(countIn(img, 498, 818, 514, 852, white), 60) << "the hint's last glyph";
    EXPECT_GT(countIn(img, 125, 205, 170, 242, white), 400) << "the world label's last glyph";

    // The hero's unlit red body stands in the middle of the screen.
    EXPECT_GT(countIn(img, 230, 400, 310, 510, [](auto p) { return near(p, {0xe5, 0x39, 0x35}, 30); }), 1500);

    // Depth decides what is in front: the hero's head hides the crowd behind
    // it and its shield lies over its body. Drawn in batch order instead,
    // the blue crowd covers the head and the body covers the shield.
    auto crowdBlue = [](auto p) { return p.b > p.r + 80 && p.b > p.g + 30; };
    EXPECT_LT(countIn(img, 240, 330, 300, 400, crowdBlue), 600) << "the crowd shows through the hero's head";
    auto shieldGrey = [](auto p) {
        return std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 20 && p.r > 90 && p.r < 190;
    };
    EXPECT_GT(countIn(img, 250, 440, 290, 490, shieldGrey), 250) << "the hero's shield";

    // The magenta particles sit where their emitter is.
    EXPECT_GT(countIn(img, 366, 280, 406, 320, [](auto p) { return near(p, {255, 0, 255}, 40); }), 900);

    // The progress bar is filled halfway: cyan on the left, the dark track on the right.
    EXPECT_GT(countIn(img, 100, 884, 240, 896, [](auto p) { return near(p, {0x00, 0xe5, 0xff}, 20); }), 1500);
    EXPECT_GT(countIn(img, 300, 884, 440, 896, [](auto p) { return near(p, {0x26, 0x32, 0x38}, 20); }), 1500);
    EXPECT_EQ(countIn(img, 300, 884, 440, 896, [](auto p) { return near(p, {0x00, 0xe5, 0xff}, 40); }), 0);

    // The track below the crowd is lit green.
    const auto ground = img.at(270, 720);
    EXPECT_TRUE(ground.g > ground.r + 40 && ground.g > ground.b + 40) << describe(ground);
}

TEST_F(GuiWindow, TheInterfaceScalesWithTheWindow) {
    const PngImage img = screenshot({"--window", "720x1280"});
    ASSERT_EQ(img.width, 720);
    ASSERT_EQ(img.height, 1280);
    // The same panel, two thirds of reference scale.
    EXPECT_TRUE(near(img.at(120, 167), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(120, 167));
    EXPECT_TRUE(near(img.at(627, 93), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(627, 93));
    EXPECT_FALSE(near(img.at(40, 167), {0xff, 0xcc, 0x00}, 40)) << "left of the panel";
}

// A window of another shape keeps the portrait layout: the frame of 9:16 in
// the middle, drawn as at its own size, and black bars on the rest.
TEST_F(GuiWindow, AWindowOfAnyShapeShowsThePortraitFrameBetweenBars) {
    struct Size {
        int w, h;
        int frameX, frameY, frameW, frameH;
    };
    const Size cases[] = {{960, 540, 328, 0, 304, 540}, {800, 800, 175, 0, 450, 800}, {400, 1000, 0, 144, 400, 711}};
    for (const Size& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const PngImage img = screenshot({"--window", std::to_string(c.w) + "x" + std::to_string(c.h)});
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        // A reference pixel of the 1080 x 1920 layout, in the window.
        const float scale = static_cast<float>(c.frameH) / 1920.0f;
        auto at = [&](float rx, float ry) {
            return img.at(c.frameX + static_cast<int>(rx * scale), c.frameY + static_cast<int>(ry * scale));
        };
        // The yellow panel where the layout puts it, and not beside it.
        EXPECT_TRUE(near(at(180, 250), {0xff, 0xcc, 0x00}, 12)) << describe(at(180, 250));
        EXPECT_TRUE(near(at(940, 140), {0xff, 0xcc, 0x00}, 12)) << describe(at(940, 140));
        EXPECT_FALSE(near(at(40, 250), {0xff, 0xcc, 0x00}, 40)) << "left of the panel";
        // The bars are black; the frame's edge is not.
        auto black = [](PngImage::Rgb p) { return p.r < 8 && p.g < 8 && p.b < 8; };
        if (c.frameX > 0) {
            EXPECT_EQ(countIn(img, 0, 0, c.frameX, c.h, black), c.frameX * c.h) << "left bar";
            EXPECT_EQ(countIn(img, c.frameX + c.frameW, 0, c.w, c.h, black), (c.w - c.frameX - c.frameW) * c.h) << "right bar";
        }
        if (c.frameY > 0) {
            EXPECT_EQ(countIn(img, 0, 0, c.w, c.frameY, black), c.w * c.frameY) << "top bar";
            EXPECT_EQ(countIn(img, 0, c.frameY + c.frameH, c.w, c.h, black), c.w * (c.h - c.frameY - c.frameH)) << "bottom bar";
        }
        EXPECT_EQ(countIn(img, c.frameX, c.frameY, c.frameX + 3, c.frameY + c.frameH, black), 0) << "the frame's left edge";
        EXPECT_EQ(countIn(img, c.frameX + c.frameW - 3, c.frameY, c.frameX + c.frameW, c.frameY + c.frameH, black), 0)
            << "the frame's right edge";
    }
}

TEST_F(GuiWindow, FullscreenFillsTheDisplay) {
    if (std::getenv("DISPLAY")) GTEST_SKIP() << "the display's own size is unknown here";
    const PngImage img = screenshot({"--fullscreen"});
    // The Xvfb screen the test starts is 1280 x 1024.
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 1024);
    // The canvas matches the height: the panel sits in the middle, 250 reference pixels down.
    const int y = static_cast<int>(250.0f * 1024 / 1920);
    EXPECT_TRUE(near(img.at(640, y - 40), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(640, y - 40));
}

TEST_F(GuiWindow, AMissingFontIsReportedAndTextStillShows) {
    const PngImage img = screenshot({"--font", (dir / "no-such-font.ttf").string()});
    EXPECT_NE(last.output.find("no-such-font.ttf"), std::string::npos) << last.output;
    ASSERT_EQ(img.width, 540);
    // Box glyphs stand in for the title.
    EXPECT_GT(countIn(img, 140, 95, 400, 155, [](auto p) { return p.r < 110 && p.g < 90; }), 500);
}

TEST_F(GuiWindow, ABrokenSpritesFileIsReportedAndImagesAreDrawnPlain) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "scenes");
    fs::copy_file(fs::path(BR_CONTENT_DIR) / "scenes" / "GuiFixture.json", content / "scenes" / "GuiFixture.json");
    std::ofstream(content / "sprites.json") << R"({"sprites": {"panel": {"size": [64, 64], "layers": [{"shape": "blob"}]}}})";
    const PngImage img = screenshot({"--content", content.string()});
    EXPECT_NE(last.output.find("sprites.json"), std::string::npos) << last.output;
    EXPECT_NE(last.output.find("/sprites/panel/layers/0/shape"), std::string::npos) << last.output;
    ASSERT_EQ(img.width, 540);
    // A plain rectangle: yellow right into the corner the rounded sprite would leave out.
    EXPECT_TRUE(near(img.at(47, 52), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(47, 52));
}

TEST_F(GuiWindow, AScriptRunsInTheWindowAndItsScreenshotStepSavesTheWindow) {
    const fs::path script = dir / "script.json";
    const std::string shot = (dir / "step.png").string();
    nlohmann::json steps = nlohmann::json::array(
        {{{"wait", 0.5}}, {{"screenshot", shot}}, {{"pointerDown", {540, 1500}}}, {{"wait", 0.1}},
         {{"pointerUp", {540, 1500}}}, {{"dump", "end"}}});
    std::ofstream(script) << steps.dump();
    const std::string report = (dir / "report.json").string();
    last = GuiProcess::run({"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--ads", "complete",
                            "--script", script.string(), "--report", report});
    ASSERT_EQ(last.exitCode, 0) << last.output;
    PngImage img;
    std::string error;
    ASSERT_TRUE(PngImage::load(shot, img, error)) << error;
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    EXPECT_TRUE(near(img.at(90, 125), {0xff, 0xcc, 0x00}, 12)) << describe(img.at(90, 125));
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in);
    EXPECT_EQ(r["result"], "ok");
    ASSERT_EQ(r["snapshots"].size(), 1u);
    EXPECT_EQ(r["snapshots"][0]["label"], "end");
}

// The renderer's ways of drawing instances (one instanced draw a mesh, copies
// of the mesh a few dozen a draw, a draw a shape) give the same picture of
// the fixture's characters, shadows and particles, pixel for pixel. A script
// steps exact sixtieths, so the three runs show the same moment.
TEST_F(GuiWindow, EveryWayOfDrawingInstancesGivesTheSamePicture) {
    const fs::path script = dir / "script.json";
    auto picture = [&](const std::string& way) {
        const std::string shot = (dir / (way + ".png")).string();
        std::ofstream(script) << nlohmann::json::array({{{"wait", 0.5}}, {{"screenshot", shot}}}).dump();
        last = GuiProcess::run({"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--ads", "complete",
                                "--seed", "5", "--script", script.string(), "--report", (dir / "report.json").string()},
                               120, {{"BANNERROAD_DRAW=" + way}, {}});
        EXPECT_EQ(last.exitCode, 0) << way << ": " << last.output;
        PngImage img;
        std::string error;
        EXPECT_TRUE(PngImage::load(shot, img, error)) << way << ": " << error;
        return img;
    };
    const PngImage instanced = picture("instanced");
    ASSERT_EQ(instanced.width, 540);
    for (const std::string way : {"copies", "single"}) {
        const PngImage img = picture(way);
        ASSERT_EQ(img.width, instanced.width) << way;
        ASSERT_EQ(img.height, instanced.height) << way;
        int differ = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const PngImage::Rgb a = img.at(x, y), b = instanced.at(x, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
            }
        EXPECT_EQ(differ, 0) << way << " differs from instanced in " << differ << " pixels";
    }
}

// Each step of the start is listed once, in the order it ends, with times that never go back.
TEST_F(GuiWindow, TheTimingsLineListsEveryStepOfTheStartInOrder) {
    last = GuiProcess::run({"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--timings", "--exit-after", "0.2"});
    ASSERT_EQ(last.exitCode, 0) << last.output;
    const auto at = last.output.find("timings: ");
    ASSERT_NE(at, std::string::npos) << last.output;
    std::istringstream line(last.output.substr(at + 9, last.output.find('\n', at) - at - 9));
    std::vector<std::string> steps;
    double previous = 0;
    for (std::string item; std::getline(line, item, ',');) {
        const auto ms = item.rfind(" ms");
        const auto space = item.rfind(' ', ms - 1);
        ASSERT_TRUE(ms != std::string::npos && space != std::string::npos) << item;
        steps.push_back(item.substr(item.find_first_not_of(' '), space - item.find_first_not_of(' ')));
        const double t = std::stod(item.substr(space + 1, ms - space - 1));
        EXPECT_GE(t, previous) << item;
        previous = t;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"set-up", "window", "shaders", "sprites", "font", "upload", "renderer",
                                               "sound", "first scene", "first frame"}));
}

// The timings count from the game's own start: a script that worked for two
// seconds and then exec'ed the game (as scripts/play does after its build)
// is not counted, though the process keeps its start time across exec.
TEST_F(GuiWindow, TheTimingsCountFromTheGamesOwnStartNotFromAScriptThatExecedIt) {
    last = GuiProcess::run({"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--timings", "--exit-after", "0.2"},
                           120, {{}, {"sh", "-c", "sleep 2; exec \"$0\" \"$@\""}});
    ASSERT_EQ(last.exitCode, 0) << last.output;
    const auto at = last.output.find("timings: set-up ");
    ASSERT_NE(at, std::string::npos) << last.output;
    EXPECT_LT(std::stod(last.output.substr(at + 16)), 1500.0) << last.output;
}

// Without a sound device (here ALSA asked for one that does not exist) the
// game says so in one line; the sound library's own lines stay out of the
// console.
TEST_F(GuiWindow, NoSoundDeviceIsOneWarningLine) {
    last = GuiProcess::run({"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--exit-after", "0.2"}, 120,
                           {{"SDL_AUDIODRIVER=alsa", "AUDIODEV=br-no-such-device"}, {}});
    ASSERT_EQ(last.exitCode, 0) << last.output;
    std::istringstream lines(last.output);
    int sound = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("ALSA lib", 0), std::string::npos) << line;
        if (line.find("sound") != std::string::npos) ++sound;
    }
    EXPECT_EQ(sound, 1) << last.output;
}

TEST_F(GuiWindow, AScreenshotThatCannotBeWrittenFailsNamingTheFile) {
    const std::string bad = (dir / "missing-folder" / "shot.png").string();
    last = GuiProcess::run({"--scene", "GuiFixture", "--data-dir", (dir / "data").string(), "--screenshot", bad,
                            "--exit-after", "0.2"});
    EXPECT_EQ(last.exitCode, 1) << last.output;
    EXPECT_NE(last.output.find(bad), std::string::npos) << last.output;
}

} // namespace
