/*
 * Rasterizes small JSON sprite documents and checks the pixels, nine-slice borders and error
 * messages that come back. Shape tests build a document with a single sprite through one() and
 * read its premultiplied RGBA bytes at chosen places. Broken documents go to rasterize directly,
 * which must return false, leave no sprites and name the file and the path of the problem. The
 * closing tests load the game's own sprite file and rasterize forty sprites at once to check their
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/SpriteRasterizer.h"

using namespace engine;

namespace {

// Wraps layers, one or more JSON objects separated by commas, in a document with one sprite. The
// text in extra is pasted right after the size, so it must begin with its own comma, as in `,
// "border": 10`. If rasterizing fails the test is marked as failed and an empty sprite comes back,
// which is why some callers assert the width before they read pixels.
SpriteImage one(const std::string& layers, const std::string& extra = "", int w = 32, int h = 32) {
    const std::string doc = R"({"sprites": {"s": {"size": [)" + std::to_string(w) + ", " + std::to_string(h) + "]" + extra +
                            R"(, "layers": [)" + layers + "]}}}";
    std::vector<SpriteImage> out;
    std::string error;
    EXPECT_TRUE(SpriteRasterizer::rasterize(doc, "t.json", out, error)) << error;
    return out.empty() ? SpriteImage{} : out[0];
}

int alpha(const SpriteImage& s, int x, int y) { return s.pixel(x, y)[3]; }

TEST(SpriteRasterizer, ARectCoversItsInsideWithSoftEdgesAndRoundCorners) {
    const SpriteImage s = one(R"({"shape": "rect", "rect": [4, 4, 24, 24], "radius": 8, "color": "#ff0000"})");
    ASSERT_EQ(s.width, 32);
    EXPECT_EQ(alpha(s, 16, 16), 255);
    EXPECT_EQ(s.pixel(16, 16)[0], 255);
    EXPECT_EQ(s.pixel(16, 16)[1], 0);
    EXPECT_EQ(alpha(s, 1, 16), 0);
    // The pixel across the straight edge is half covered, within a step.
    EXPECT_NEAR(alpha(s, 4, 16), 255, 1);
    // Pixels are judged at their centres. Pixel 3 has its centre at 3.5, half a unit outside the
    // edge at 4, where coverage has dropped to 0; pixel 4, centred at 4.5, is half a unit inside
    // and fully covered.
    EXPECT_EQ(alpha(s, 3, 16), 0);
    // The corner is cut round: the corner pixel itself is empty, the middle of the side is not.
    EXPECT_EQ(alpha(s, 4, 4), 0);
    // The rounding circle is centred at (12, 12) with radius 8. The centre of pixel (4, 4) is
    // about 10.6 away from it and so lies outside, while x = 16 is past the rounded part of the
    // top side.
    EXPECT_EQ(alpha(s, 16, 4), 255);
}

TEST(SpriteRasterizer, PixelsArePremultiplied) {
    const SpriteImage s = one(R"({"shape": "circle", "center": [16, 16], "radius": 14, "color": "#ffffff80"})");
    const uint8_t* p = s.pixel(16, 16);
    EXPECT_NEAR(p[3], 128, 1);
    // White at half opacity stores its colour already multiplied, so red equals alpha instead of
    // 255.
    EXPECT_EQ(p[0], p[3]);
}

TEST(SpriteRasterizer, LayersPaintOverEachOtherAndCutsEraseWhatIsBelow) {
    const SpriteImage s = one(R"({"shape": "rect", "rect": [0, 0, 32, 32], "color": "#0000ff"},
                                 {"shape": "circle", "center": [16, 16], "radius": 6, "color": "#00ff00"},
                                 {"shape": "rect", "rect": [0, 0, 8, 8], "mode": "cut"})");
    // Layers apply in the order listed. Green has replaced blue in the circle, (28, 28) is touched
    // by the first layer alone, and the cut, which needs no colour, takes the alpha away in its
    // square.
    EXPECT_EQ(s.pixel(16, 16)[1], 255);
    EXPECT_EQ(s.pixel(16, 16)[2], 0);
    EXPECT_EQ(s.pixel(28, 28)[2], 255);
    EXPECT_EQ(alpha(s, 2, 2), 0);
}

TEST(SpriteRasterizer, AStrokeOnlyPaintsABandInsideTheEdge) {
    // The band reaches from radius 14 inward to 11. Pixel (16, 3) is about 12.5 from the centre
    // and so within it, (16, 16) is in the hollow, and (16, 0) at about 15.5 is beyond the circle.
    const SpriteImage s = one(R"({"shape": "circle", "center": [16, 16], "radius": 14, "stroke": 3, "color": "#ffffff"})");
    EXPECT_EQ(alpha(s, 16, 16), 0);
    EXPECT_EQ(alpha(s, 16, 3), 255);
    EXPECT_EQ(alpha(s, 16, 0), 0);
}

TEST(SpriteRasterizer, AGradientRunsFromTheTopColourToTheBottomOne) {
    const SpriteImage s = one(R"({"shape": "rect", "rect": [0, 0, 32, 32], "gradient": ["#ff0000", "#0000ff"]})");
    // The blend follows the pixel's centre: row 1 is 1.5/32 of the way down, which leaves red at
    // about 243 and blue at about 12. Row 30 mirrors this, and row 16 is just past the middle.
    EXPECT_GT(s.pixel(16, 1)[0], 240);
    EXPECT_LT(s.pixel(16, 1)[2], 15);
    EXPECT_GT(s.pixel(16, 30)[2], 240);
    EXPECT_NEAR(s.pixel(16, 16)[0], 128, 8);
}

TEST(SpriteRasterizer, ArcsSectorsStarsPolygonsAndLinesCoverTheirShapes) {
    // A right half ring (from 0 degrees, up, clockwise to 180, down).
    SpriteImage s = one(R"({"shape": "ring", "center": [16, 16], "radius": 14, "width": 4, "from": 0, "to": 180})");
    EXPECT_EQ(alpha(s, 28, 16), 255);
    EXPECT_EQ(alpha(s, 4, 16), 0);
    s = one(R"({"shape": "sector", "center": [16, 16], "radius": 14, "from": 90, "to": 180})");
    // Angles count clockwise from straight up, so 90 to 180 runs from right to down; this pixel
    // lies at 135 degrees.
    EXPECT_EQ(alpha(s, 22, 22), 255); // lower right quarter
    EXPECT_EQ(alpha(s, 10, 10), 0);
    s = one(R"({"shape": "star", "center": [16, 16], "radius": 15, "inner": 6, "points": 5})");
    // About 9.5 units above the centre, beyond the inner radius of 6, so only a point of the star
    // can cover it.
    EXPECT_EQ(alpha(s, 16, 6), 255);   // a point straight up
    EXPECT_EQ(alpha(s, 16, 16), 255);
    EXPECT_EQ(alpha(s, 4, 4), 0);
    s = one(R"({"shape": "polygon", "points": [[2, 2], [30, 2], [2, 30]]})");
    // The slanted side is the line x + y = 32: (6, 6) lies below that sum and (26, 26) far above
    // it.
    EXPECT_EQ(alpha(s, 6, 6), 255);
    EXPECT_EQ(alpha(s, 26, 26), 0);
    s = one(R"({"shape": "line", "points": [[4, 16], [28, 16]], "width": 4})");
    // A width of 4 reaches 2 units to each side of y = 16, which leaves row 22 clear.
    EXPECT_EQ(alpha(s, 16, 16), 255);
    EXPECT_EQ(alpha(s, 16, 22), 0);
}

// Thin shapes cross tiles whose middles miss them: every pixel must still get
// the coverage of its own distance to the edge.
TEST(SpriteRasterizer, EveryPixelOfThinShapesGetsTheCoverageOfItsOwnDistance) {
    struct Case {
        const char* layer;
        // Signed distance from a point to the shape's edge, negative inside, worked out
        // independently of the rasterizer.
        std::function<float(float, float)> distance;
    };
    const Vec2 c(30.3f, 33.7f);
    const Vec2 a(3.2f, 5.9f), b(60.1f, 50.4f);
    const Case cases[] = {
        {R"({"shape": "circle", "center": [30.3, 33.7], "radius": 25.6, "stroke": 1.2})",
         [&](float x, float y) {
             const float d = glm::length(Vec2(x, y) - c) - 25.6f;
             // Turns the disc into a band 1.2 wide inside its edge. Adding 0.6 moves zero to the
             // middle of the band: d = 0 and d = -1.2 both give 0, the two edges, and d = -0.6
             // gives -0.6, the deepest point.
             return std::abs(d + 0.6f) - 0.6f;
         }},
        {R"({"shape": "circle", "center": [30.3, 33.7], "radius": 0.7})",
         [&](float x, float y) { return glm::length(Vec2(x, y) - c) - 0.7f; }},
        {R"({"shape": "line", "points": [[3.2, 5.9], [60.1, 50.4]], "width": 0.8})",
         [&](float x, float y) {
             const Vec2 p(x, y), ab = b - a;
             // How far along the segment the nearest point lies, from 0 at a to 1 at b. The clamp
             // keeps it on the segment, so beyond the ends distance is measured to the end point
             // and the caps come out round.
             const float h = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
             // Half of the width 0.8.
             return glm::length(p - a - ab * h) - 0.4f;
         }},
    };
    for (const Case& k : cases) {
        // The layers name no colour, so comparing alpha with coverage times 255 relies on the
        // default colour being opaque.
        const SpriteImage s = one(k.layer, "", 64, 64);
        ASSERT_EQ(s.width, 64) << k.layer;
        int wrong = 0, covered = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Coverage falls from 1 to 0 over one unit across the edge: a distance of -0.5
                // gives 1, 0 gives 0.5 and 0.5 gives 0.
                const float cov = std::clamp(0.5f - k.distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                covered += cov > 0;
                // The 1.5 levels leave room for rounding. The counter goes up for each bad pixel,
                // but only the first three are printed, so a broken shape does not flood the
                // output.
                if (std::abs(alpha(s, x, y) - cov * 255.0f) > 1.5f && ++wrong <= 3)
                    ADD_FAILURE() << k.layer << " at " << x << "," << y << ": " << alpha(s, x, y) << " for " << cov;
            }
        EXPECT_EQ(wrong, 0) << k.layer;
        // Without this, a shape that missed the image would pass, since nothing would be compared
        // with nothing.
        EXPECT_GT(covered, 0) << k.layer;
    }
}

TEST(SpriteRasterizer, BordersMarkTheNineSliceCorners) {
    // A single number sets all four sides; the array further down sets them one by one, in its own
    // order.
    SpriteImage s = one(R"({"shape": "rect", "rect": [0, 0, 32, 32]})", R"(, "border": 10)");
    EXPECT_EQ(s.border[0], 10);
    EXPECT_EQ(s.border[3], 10);
    EXPECT_TRUE(s.nineSliced());
    s = one(R"({"shape": "rect", "rect": [0, 0, 32, 32]})", R"(, "border": [1, 2, 3, 4])");
    EXPECT_EQ(s.border[1], 2);
    EXPECT_EQ(s.border[2], 3);
}

struct BadCase {
    // Also becomes the test's name, so it must be unique and made of characters GoogleTest accepts
    // there, without spaces or dashes.
    const char* what;
    const char* json;
    const char* expect; // part of the message: the path and the problem
};

class BrokenSprites : public ::testing::TestWithParam<BadCase> {};

TEST_P(BrokenSprites, AreRefusedNamingTheFileAndThePath) {
    std::vector<SpriteImage> out;
    std::string error;
    EXPECT_FALSE(SpriteRasterizer::rasterize(GetParam().json, "content/sprites.json", out, error));
    // A refused document must not leave half of its sprites behind.
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("content/sprites.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expect), std::string::npos) << error;
}

// Paths count array entries from 0, so points/1 is the second point. Some limits come from other
// values in the same document: a border of 5 on both sides needs 10 of the 8 pixels, and an arc
// may not end at 10 degrees when it starts at 90. The number 1e2000 is valid JSON text but too
// large for a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSprites,
    ::testing::Values(
        BadCase{"notJson", "{\"sprites\": ", "not valid JSON"},
        BadCase{"numberTooLarge", "{\"sprites\": {\"a\": {\"size\": [1e2000, 4]}}}", "a number out of range"},
        BadCase{"noSprites", "{\"images\": {}}", "\"sprites\""},
        BadCase{"noSize", R"({"sprites": {"a": {"layers": []}}})", "/sprites/a: missing \"size\""},
        BadCase{"hugeSize", R"({"sprites": {"a": {"size": [5000, 4], "layers": []}}})", "/sprites/a/size"},
        BadCase{"unknownShape", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "blob"}]}}})",
                "/sprites/a/layers/0/shape: unknown shape \"blob\""},
        BadCase{"badColour", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "circle", "center": [2, 2], "radius": 1, "color": "#12"}]}}})",
                "/sprites/a/layers/0/color"},
        BadCase{"missingRadius", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "circle", "center": [2, 2]}]}}})",
                "missing \"radius\""},
        BadCase{"fewPoints", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]}}})",
                "/sprites/a/layers/0/points"},
        BadCase{"badPoint", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "line", "width": 1, "points": [[0, 0], ["x", 1]]}]}}})",
                "/sprites/a/layers/0/points/1"},
        BadCase{"borderTooWide", R"({"sprites": {"a": {"size": [8, 8], "border": 5, "layers": []}}})", "/sprites/a/border"},
        BadCase{"badMode", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "rect", "rect": [0, 0, 1, 1], "mode": "xor"}]}}})",
                "/sprites/a/layers/0/mode"},
        BadCase{"arcBackwards", R"({"sprites": {"a": {"size": [4, 4], "layers": [{"shape": "ring", "center": [2, 2], "radius": 2, "width": 1, "from": 90, "to": 10}]}}})",
                "/sprites/a/layers/0/to"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SpriteRasterizer, AFileThatCannotBeReadIsNamed) {
    std::vector<SpriteImage> out;
    std::string error;
    EXPECT_FALSE(SpriteRasterizer::load("/no/such/sprites.json", out, error));
    EXPECT_NE(error.find("/no/such/sprites.json"), std::string::npos);
}

TEST(SpriteRasterizer, TheGamesSpritesAllDrawAndTheInterfaceFindsItsNames) {
    std::vector<SpriteImage> out;
    std::string error;
    // BR_CONTENT_DIR has to be a string macro set by the build; the file is read from there, not
    // from the working directory.
    ASSERT_TRUE(SpriteRasterizer::load(std::string(BR_CONTENT_DIR) + "/sprites.json", out, error)) << error;
    std::set<std::string> names;
    for (const auto& s : out) {
        names.insert(s.name);
        int painted = 0;
        // Starts at the first alpha byte and moves four bytes per pixel, counting those clearly
        // visible. More than a twentieth of the sprite must be, which is over 204 pixels at 64 by
        // 64.
        for (size_t k = 3; k < s.rgba.size(); k += 4) painted += s.rgba[k] > 40;
        EXPECT_GT(painted, s.width * s.height / 20) << s.name << " is (nearly) empty";
    }
    for (const char* n : {"panel", "button", "bar", "coin", "key", "giftBox", "lock", "tick", "star", "arrow",
                          "iconSoundOn", "iconSoundOff", "iconSettings", "iconHome", "iconPlay", "iconShop", "iconSpin",
                          "iconGift", "iconHammer", "iconClose"})
        EXPECT_TRUE(names.count(n)) << n;
}

} // namespace

namespace {

// Sprites are drawn on several threads; what comes back must not depend on which finished first.
TEST(SpriteRasterizer, ManySpritesComeBackInFileOrderAndEveryBrokenOneIsListedInOrder) {
    std::string doc = R"({"sprites": {)";
    const int n = 40;
    for (int i = 0; i < n; ++i) {
        // Picks the indexes 4, 13, 22 and 31, which become s104, s113, s122 and s131 in the
        // expected paths.
        const bool broken = i % 9 == 4;
        // Later sprites are smaller, so they tend to finish first.
        const int size = 96 - 2 * i;
        doc += (i ? ", " : "") + std::string("\"s") + std::to_string(100 + i) + "\": {\"size\": [" + std::to_string(size) +
               ", " + std::to_string(size) + "], \"layers\": [" +
               (broken ? R"({"shape": "blob"})" : R"({"shape": "circle", "center": [8, 8], "radius": 6})") + "]}";
    }
    // Counting from 100 keeps the names equally long, so sorting them by name gives the same order
    // as the file.
    doc += "}}";
    std::vector<SpriteImage> out;
    ContentProblems problems;
    // This overload fills a list of problems, so one call can report all four broken sprites and
    // not just the first.
    EXPECT_FALSE(SpriteRasterizer::rasterize(doc, "t.json", out, problems));
    std::vector<std::string> paths;
    for (const auto& p : problems) paths.push_back(p.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/sprites/s104/layers/0/shape", "/sprites/s113/layers/0/shape",
                                               "/sprites/s122/layers/0/shape", "/sprites/s131/layers/0/shape"}));

    // Without the broken ones, every sprite comes back, in the file's order.
    for (size_t at; (at = doc.find(R"({"shape": "blob"})")) != std::string::npos;)
        doc.replace(at, 17, R"({"shape": "circle", "center": [8, 8], "radius": 6})");
    std::string error;
    // The loop above ends because its replacement no longer contains the text it looks for. Its 17
    // is the length of that text and has to change with it.
    ASSERT_TRUE(SpriteRasterizer::rasterize(doc, "t.json", out, error)) << error;
    ASSERT_EQ(out.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(out[static_cast<size_t>(i)].name, "s" + std::to_string(100 + i));
        EXPECT_EQ(out[static_cast<size_t>(i)].width, 96 - 2 * i);
        // The smallest sprite is 18 pixels wide, so the circle, which ends at 14, fits in each of
        // them.
        EXPECT_EQ(alpha(out[static_cast<size_t>(i)], 8, 8), 255);
    }
}

} // namespace
