// Every text of a panel reads against what is behind it: the panel is shown
// twice, with its texts and without them (--hide-texts); the pixels that
// differ are the glyphs, the second picture is what lies behind them, and
// the text's own colour against that gives the contrast (WCAG 2.1: 4.5:1,
// or 3:1 for bold text from 24 dp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "GuiProcess.h"
#include "PngImage.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

double channel(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
double contrast(double la, double lb) {
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

struct Panel {
    const char* name;
    const char* prefix; // the texts checked: those under this path
    std::string steps;  // script steps that show the panel
};

struct Shown {
    PngImage withTexts, withoutTexts;
    json texts;
};

class PanelContrast : public ::testing::TestWithParam<Panel> {
protected:
    void SetUp() override {
        const std::string missing = GuiProcess::missingPrerequisite();
        ASSERT_TRUE(missing.empty()) << missing;
        dir = fs::temp_directory_path() / ("bannerroad-contrast-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // One run of the same script, with or without the texts drawn.
    bool show(bool hideTexts, PngImage& img, json& report) {
        const std::string tag = hideTexts ? "bare" : "texts";
        const fs::path shot = dir / (tag + ".png"), rep = dir / (tag + ".json"), script = dir / (tag + "-script.json");
        std::ofstream(script) << "[" << GetParam().steps << R"(, {"wait": 1.5}, {"dump": "shown"}, {"screenshot": ")"
                              << shot.string() << R"("}, {"quit": true}])";
        std::vector<std::string> args = {"--scene", "SampleScene", "--data-dir", (dir / ("data-" + tag)).string(),
                                         "--ads", "complete", "--window", "540x960", "--clock", "2026-12-23T09:30:00",
                                         "--script", script.string(), "--report", rep.string()};
        if (hideTexts) args.push_back("--hide-texts");
        const GuiProcess run = GuiProcess::run(args);
        EXPECT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::string error;
        EXPECT_TRUE(PngImage::load(shot.string(), img, error)) << error << "\n" << run.output;
        std::ifstream in(rep);
        report = json::parse(in, nullptr, false);
        return !HasFailure() && !report.is_discarded();
    }

    fs::path dir;
};

TEST_P(PanelContrast, EveryTextReadsAgainstWhatIsBehindIt) {
    PngImage a, b;
    json ra, rb;
    ASSERT_TRUE(show(false, a, ra));
    ASSERT_TRUE(show(true, b, rb));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const double dpPerPixel = 1080.0 / a.width / 3.0; // the frame is a 360 dp wide phone
    int checked = 0;
    std::ostringstream failures;
    for (const json& t : ra["snapshots"].back()["texts"]) {
        const std::string path = t["path"];
        if (path.rfind(GetParam().prefix, 0) != 0 || t["world"].get<bool>()) continue;
        const std::string hex = t["color"];
        const int alpha = std::stoi(hex.substr(7, 2), nullptr, 16);
        if (alpha < 179) continue; // a drop shadow, not read on its own
        const int x0 = std::max(0, t["rect"][0].get<int>()), y0 = std::max(0, t["rect"][1].get<int>());
        const int x1 = std::min(a.width, t["rect"][2].get<int>()), y1 = std::min(a.height, t["rect"][3].get<int>());
        // The glyphs' cores: the pixels the text changed most.
        std::vector<std::pair<int, PngImage::Rgb>> changed;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = a.at(x, y), q = b.at(x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d > 40) changed.push_back({d, q});
            }
        if (changed.size() < 8) continue; // covered by something in front of it
        std::sort(changed.begin(), changed.end(), [](auto& l, auto& r) { return l.first > r.first; });
        changed.resize(std::max<size_t>(4, changed.size() / 4));
        std::vector<double> behind;
        for (auto& c : changed) behind.push_back(luminance(c.second.r, c.second.g, c.second.b));
        std::nth_element(behind.begin(), behind.begin() + behind.size() / 2, behind.end());
        const double back = behind[behind.size() / 2];
        const double fa = alpha / 255.0;
        auto comp = [&](int i) { return std::stoi(hex.substr(i, 2), nullptr, 16); };
        // The text's colour over what is behind it, in linear light.
        const double front = fa * luminance(comp(1), comp(3), comp(5)) + (1 - fa) * back;
        const double ratio = contrast(front, back);
        const double dp = t["px"].get<double>() * dpPerPixel;
        const double need = t["bold"].get<bool>() && dp >= 24 ? 3.0 : 4.5;
        ++checked;
        if (ratio < need)
            failures << "\n  " << path << " \"" << t["text"].get<std::string>() << "\": " << ratio << ":1, needs " << need;
    }
    EXPECT_GT(checked, 2) << "texts measured in " << GetParam().prefix;
    EXPECT_TRUE(failures.str().empty()) << "texts that do not stand out:" << failures.str();
}

const std::string kMain = R"({"wait": 3}, {"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 0.5})";

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelContrast,
    ::testing::Values(Panel{"MainScreen", "Canvas/", kMain},
                      Panel{"Daily", "Canvas/PanelDaily/", R"({"wait": 3})"},
                      Panel{"ShopSkins", "Canvas/PanelShop/", kMain + R"(, {"click": "Canvas/PanelMain/MainMeta/BtnShop"})"},
                      Panel{"ShopHats", "Canvas/PanelShop/",
                            kMain + R"(, {"click": "Canvas/PanelMain/MainMeta/BtnShop"}, {"wait": 1.2},
                                       {"click": "Canvas/PanelShop/Frame/Tabs/TabHat"})"},
                      Panel{"Spin", "Canvas/PanelSpin/", kMain + R"(, {"click": "Canvas/PanelMain/MainMeta/BtnSpin"})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
