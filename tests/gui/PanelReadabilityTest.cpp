// Every panel read and pressed as a player would. Each group of panels is
// played once in a window as it is and once without its texts
// (--hide-texts): the pixels that differ are the glyphs, the second picture
// is what lies behind them, and the text's own colour against that gives its
// contrast (WCAG 2.1: 4.5:1, or 3:1 for bold text from 24 dp). The
// snapshot's texts and buttons give the rest: every button at least 48 dp
// with 8 dp to its neighbours, interface texts of at least 16 dp, and no
// text over a button it does not belong to. A dp is a third of a 1080-wide frame's pixel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "GuiProcess.h"
#include "PngImage.h"

namespace fs = std::filesystem;
using nlohmann::json;

extern char** environ;

namespace {

constexpr double kMinButtonDp = 48, kMinGapDp = 8, kMinTextDp = 16;

double channel(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(double r, double g, double b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }
double contrast(double la, double lb) {
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// One moment of a group: the steps that lead to it from the one before, and
// the path prefixes of the panel it shows (texts and buttons checked there).
struct Moment {
    const char* name;
    std::string steps;
    std::vector<std::string> panel;
    bool sized = true; // false: its layout is not yet held to the sizes and gaps
};

struct Group {
    const char* name;
    const char* scene;                              // null: the start scene
    std::vector<std::pair<std::string, int>> saved; // store keys set before the run
    std::vector<Moment> moments;
    const char* lang = nullptr; // another language than the system's
};

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Rect of(const json& r) { return {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()}; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // Pixels between two rects along the axis they are apart on (0 when they touch or overlap).
    int gap(const Rect& o) const {
        return std::max({0, o.x0 - x1, x0 - o.x1, o.y0 - y1, y0 - o.y1});
    }
};

bool under(const std::string& path, const std::string& prefix) { return path.rfind(prefix, 0) == 0; }
bool inPanel(const std::string& path, const std::vector<std::string>& panel) {
    return std::any_of(panel.begin(), panel.end(), [&](const std::string& p) { return under(path, p); });
}
std::string quoted(const json& t) { return t["path"].get<std::string>() + " \"" + t.value("text", "") + "\""; }

// The tools the game ships beside the window (store set), without a window.
bool runTool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BR_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> c;
    for (auto& a : argv) c.push_back(a.data());
    c.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, BR_BINARY, &quiet, nullptr, c.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Shot {
    PngImage withTexts, withoutTexts;
    json snapshot;
    std::vector<int> owner; // per pixel: the last text drawn whose rect holds it, or -1
};

class PanelReadability : public ::testing::TestWithParam<Group> {
protected:
    void SetUp() override {
        const std::string missing = GuiProcess::missingPrerequisite();
        ASSERT_TRUE(missing.empty()) << missing;
        dir = fs::temp_directory_path() / ("bannerroad-readability-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // One run of the group's script, with or without the texts drawn: each
    // moment's picture, and its snapshot.
    bool play(bool hideTexts, std::map<std::string, Shot>& shots) {
        const std::string tag = hideTexts ? "bare" : "texts";
        const fs::path data = dir / ("data-" + tag), rep = dir / (tag + ".json"), script = dir / (tag + "-script.json");
        for (const auto& [key, value] : GetParam().saved)
            EXPECT_TRUE(runTool({"store", "set", key, "int", std::to_string(value), "--data-dir", data.string()})) << key;
        std::ofstream out(script);
        out << "[";
        for (const Moment& m : GetParam().moments)
            out << m.steps << R"(, {"dump": ")" << m.name << R"("}, {"screenshot": ")"
                << (dir / (tag + "-" + m.name + ".png")).string() << R"("}, )";
        out << R"({"quit": true}])";
        out.close();
        std::vector<std::string> args = {"--data-dir", data.string(), "--ads", "complete", "--window", "540x960",
                                         "--clock", "2026-12-23T09:30:00", "--seed", "1", "--script", script.string(), "--report", rep.string()};
        if (GetParam().scene) args.insert(args.begin(), {"--scene", GetParam().scene});
        if (GetParam().lang) args.insert(args.begin(), {"--lang", GetParam().lang});
        if (hideTexts) args.push_back("--hide-texts");
        const GuiProcess run = GuiProcess::run(args, 240);
        EXPECT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(rep);
        const json report = json::parse(in, nullptr, false);
        if (report.is_discarded()) return false;
        for (const json& s : report["snapshots"]) {
            Shot& shot = shots[s["label"].get<std::string>()];
            std::string error;
            PngImage& img = hideTexts ? shot.withoutTexts : shot.withTexts;
            EXPECT_TRUE(PngImage::load((dir / (tag + "-" + s["label"].get<std::string>() + ".png")).string(), img, error)) << error;
            if (!hideTexts) shot.snapshot = s;
        }
        return !HasFailure();
    }

    fs::path dir;
};

// Which text each pixel's change belongs to: the topmost whose rect holds it
// (a pop-up's label lies over the rect of a covered panel's text).
void markOwners(Shot& s) {
    const int w = s.withTexts.width, h = s.withTexts.height;
    s.owner.assign(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    int i = 0;
    for (const json& t : s.snapshot["texts"]) {
        const Rect r = Rect::of(t["rect"]);
        for (int y = std::max(0, r.y0); y < std::min(h, r.y1); ++y)
            for (int x = std::max(0, r.x0); x < std::min(w, r.x1); ++x) s.owner[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = i;
        ++i;
    }
}

// The glyphs of a text: the pixels it owns that the texts changed.
struct Ink {
    Rect box{1 << 30, 1 << 30, -1, -1};
    std::vector<std::pair<int, PngImage::Rgb>> changed; // how much, and what lies behind
};
Ink inkOf(const Shot& s, int index) {
    Ink ink;
    const PngImage &a = s.withTexts, &b = s.withoutTexts;
    const Rect r = Rect::of(s.snapshot["texts"][static_cast<size_t>(index)]["rect"]);
    for (int y = std::max(0, r.y0); y < std::min(a.height, r.y1); ++y)
        for (int x = std::max(0, r.x0); x < std::min(a.width, r.x1); ++x) {
            if (s.owner[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)] != index) continue;
            const auto p = a.at(x, y), q = b.at(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (d <= 40) continue;
            ink.changed.push_back({d, q});
            ink.box = {std::min(ink.box.x0, x), std::min(ink.box.y0, y), std::max(ink.box.x1, x + 1), std::max(ink.box.y1, y + 1)};
        }
    return ink;
}

// The text's colour over what is behind its glyphs' cores (the quarter of
// its pixels it changed most), in linear light.
double contrastOf(const json& t, Ink ink) {
    const std::string hex = t["color"];
    auto comp = [&](int i) { return std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16); };
    std::sort(ink.changed.begin(), ink.changed.end(), [](auto& l, auto& r) { return l.first > r.first; });
    ink.changed.resize(std::max<size_t>(4, ink.changed.size() / 4));
    std::vector<double> behind;
    for (auto& c : ink.changed) behind.push_back(luminance(c.second.r, c.second.g, c.second.b));
    std::nth_element(behind.begin(), behind.begin() + static_cast<long>(behind.size() / 2), behind.end());
    const double back = behind[behind.size() / 2];
    const double fa = comp(7) / 255.0;
    const double front = fa * luminance(comp(1), comp(3), comp(5)) + (1 - fa) * back;
    return contrast(front, back);
}

struct Tally {
    int texts = 0, textsRead = 0, sized = 0, sizedOk = 0, buttons = 0, buttonsOk = 0;
};

TEST_P(PanelReadability, TextsReadAndButtonsReach) {
    std::map<std::string, Shot> shots;
    ASSERT_TRUE(play(false, shots));
    ASSERT_TRUE(play(true, shots));
    Tally all;
    for (const Moment& m : GetParam().moments) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(shots.count(m.name)) << "no snapshot of " << m.name;
        Shot& shot = shots[m.name];
        ASSERT_EQ(shot.withTexts.width, shot.withoutTexts.width);
        ASSERT_EQ(shot.withTexts.height, shot.withoutTexts.height);
        markOwners(shot);
        const double dp = 1080.0 / shot.withTexts.width / 3.0; // dp per frame pixel
        std::ostringstream dim, small, tiny, close, over;
        Tally t;
        const json& texts = shot.snapshot["texts"];
        const json& buttons = shot.snapshot["buttons"];

        for (size_t i = 0; i < texts.size(); ++i) {
            const json& x = texts[i];
            const std::string path = x["path"];
            if (!inPanel(path, m.panel)) continue;
            const std::string hex = x["color"];
            if (std::stoi(hex.substr(7, 2), nullptr, 16) < 179) continue; // a drop shadow, not read on its own
            const Ink ink = inkOf(shot, static_cast<int>(i));
            if (ink.changed.size() < 8) continue; // covered by something in front of it
            const double size = x["fitPx"].get<double>() * dp;
            const double ratio = contrastOf(x, ink);
            const double need = x["bold"].get<bool>() && size >= 24 ? 3.0 : 4.5;
            ++t.texts;
            if (ratio >= need) ++t.textsRead;
            else dim << "\n  " << quoted(x) << ": " << ratio << ":1, needs " << need;
            if (x["world"].get<bool>()) continue; // a board or a name in the world: its size comes with its distance
            ++t.sized;
            if (size >= kMinTextDp) ++t.sizedOk;
            else tiny << "\n  " << quoted(x) << ": " << size << " dp";
        }

        std::vector<std::pair<std::string, Rect>> own;
        for (const json& b : buttons)
            if (inPanel(b["path"], m.panel)) own.push_back({b["path"], Rect::of(b["rect"])});
        for (size_t i = 0; i < own.size(); ++i) {
            const Rect& r = own[i].second;
            const double w = (r.x1 - r.x0) * dp, h = (r.y1 - r.y0) * dp;
            bool ok = true;
            if (std::min(w, h) < kMinButtonDp) {
                ok = false;
                small << "\n  " << own[i].first << ": " << w << " x " << h << " dp";
            }
            for (size_t j = 0; j < own.size(); ++j) {
                if (j == i || under(own[j].first, own[i].first + "/") || under(own[i].first, own[j].first + "/")) continue;
                const double gap = r.gap(own[j].second) * dp;
                if (gap >= kMinGapDp) continue;
                ok = false;
                if (j > i) close << "\n  " << own[i].first << " and " << own[j].first << ": " << gap << " dp apart";
            }
            ++t.buttons;
            if (ok) ++t.buttonsOk;
        }
        // Any text shown, the panel's or not, over a button it is no part of.
        for (size_t i = 0; i < texts.size(); ++i) {
            const json& x = texts[i];
            const std::string path = x["path"];
            const Ink ink = inkOf(shot, static_cast<int>(i));
            if (ink.changed.size() < 8) continue;
            for (const auto& [button, r] : own)
                if (!under(path, button + "/") && ink.box.meets(r)) over << "\n  " << quoted(x) << " over " << button;
        }

        std::cout << "[ readability ] " << GetParam().name << "/" << m.name << ": " << t.textsRead << " of " << t.texts
                  << " texts stand out, " << t.sizedOk << " of " << t.sized << " are 16 dp or more, " << t.buttonsOk << " of "
                  << t.buttons << " buttons are 48 dp with 8 dp around" << std::endl;
        EXPECT_GT(t.texts, 0) << "no text of " << m.name << " was measured";
        EXPECT_TRUE(dim.str().empty()) << "texts that do not stand out:" << dim.str();
        EXPECT_TRUE(over.str().empty()) << "texts over buttons they are no part of:" << over.str();
        if (!m.sized) continue;
        EXPECT_TRUE(tiny.str().empty()) << "texts under " << kMinTextDp << " dp:" << tiny.str();
        EXPECT_TRUE(small.str().empty()) << "buttons under " << kMinButtonDp << " dp:" << small.str();
        EXPECT_TRUE(close.str().empty()) << "buttons closer than " << kMinGapDp << " dp:" << close.str();
    }
}

const std::string kToMain = R"({"click": "Canvas/PanelDaily/Frame/BtnClose"}, {"wait": 1.2})";

const Group kGroups[] = {
    {"Start", nullptr, {}, {{"Loading", R"({"wait": 0.5})", {"Canvas/"}}}},
    {"Menus",
     "SampleScene",
     {},
     {{"Daily", R"({"wait": 3})", {"Canvas/PanelDaily/"}},
      {"MainScreen", kToMain, {"Canvas/PanelMain/", "Canvas/BtnStart/"}},
      {"ShopSkins", R"({"click": "Canvas/PanelMain/MainMeta/BtnShop"}, {"wait": 1.5})", {"Canvas/PanelShop/"}},
      {"ShopHats", R"({"click": "Canvas/PanelShop/Frame/Tabs/TabHat"}, {"wait": 1.2})", {"Canvas/PanelShop/"}},
      {"Spin",
       R"({"click": "Canvas/PanelShop/Frame/BtnClose"}, {"wait": 0.5},
          {"click": "Canvas/PanelMain/MainMeta/BtnSpin"}, {"wait": 1.5})",
       {"Canvas/PanelSpin/"}},
      {"Settings",
       R"({"click": "Canvas/PanelSpin/Popup/Frame/BtnClose"}, {"wait": 0.5},
          {"click": "Canvas/PanelMain/TopBar/BtnSettings"}, {"wait": 1.5})",
       {"Canvas/PanelSettings/"}}}},
    // Level 1 held straight is won (the next hat's bar full: its pop-up),
    // level 2 steered into the left edge is lost.
    {"Level",
     "SampleScene",
     {{"processNow", 65}},
     {{"Run", R"({"wait": 3.5}, )" + kToMain + R"(, {"pointerDown": [540, 1200]}, {"skip": 7}, {"wait": 1})",
       {"Canvas/PanelPlayGame/", "CrowdCounter/"}},
      {"Siege", R"({"skip": 29}, {"wait": 1})", {"Canvas/PanelPlayGame/", "Canvas/SiegeBar/", "CrowdCounter/"}},
      {"NewHat", R"({"skip": 14}, {"pointerUp": [540, 1200]}, {"skip": 2}, {"wait": 2})", {"Canvas/PanelWin/PanelGiftProcess/"}},
      {"Win", R"({"click": "Canvas/PanelWin/PanelGiftProcess/Frame/BtnClose"}, {"wait": 1.5})", {"Canvas/PanelWin/"}},
      {"Loading", R"({"click": "Canvas/PanelWin/Frame/BtnNext"}, {"wait": 0.3})", {"Canvas/PanelLoading/"}},
      {"Lose",
       R"({"skip": 4}, {"pointerDown": [540, 1200]}, {"drag": {"from": [540, 1200], "to": [150, 1200], "seconds": 1}},
          {"skip": 18}, {"wait": 2})",
       {"Canvas/PanelLose/"}}}},
    // Level 5, a bonus level, held straight: the gift box taken, the chest
    // shot open, the rating asked; three keys saved open the key chests.
    {"Bonus",
     "SampleScene",
     {{"level", 4}, {"key", 3}},
     {{"BonusRun", R"({"wait": 3.5}, )" + kToMain + R"(, {"pointerDown": [540, 1200]}, {"skip": 7}, {"wait": 1})",
       {"Canvas/PanelPlayGame/", "CrowdCounter/"}},
      {"Chest", R"({"skip": 33}, {"wait": 1})", {"Canvas/PanelPlayGame/", "CrowdCounter/"}},
      {"Rate", R"({"skip": 6}, {"pointerUp": [540, 1200]}, {"skip": 2}, {"wait": 2})", {"Canvas/PanelWin/PanelRate/"}},
      {"GiftBox",
       R"({"click": "Canvas/PanelWin/PanelRate/Frame/BtnClose"}, {"wait": 1.5},
          {"click": "Canvas/PanelWin/Frame/BtnNext"}, {"wait": 1.5})",
       {"Canvas/PanelGiftBox/"}},
      {"KeyChests", R"({"click": "Canvas/PanelGiftBox/Frame/BtnContinue"}, {"wait": 1.5})", {"Canvas/PanelGiftKey/"}}}},
    // Japanese labels run longest under the round buttons; level 4 teaches
    // letting go with a board by the road.
    {"Japanese",
     "SampleScene",
     {{"level", 3}},
     {{"MainScreen", R"({"wait": 3.5}, )" + kToMain, {"Canvas/PanelMain/", "Canvas/BtnStart/"}},
      {"Board", R"({"pointerDown": [540, 1200]}, {"skip": 5}, {"wait": 1})", {"PosLevel/", "CrowdCounter/"}}},
     "ja"},
    {"BaseMap",
     "SceneConstruction",
     {{"countItemBuild", 20}},
     {{"Map", R"({"wait": 4})", {"Canvas/", "Map/"}},
      {"Buildings", R"({"click": "Canvas/BtnUpgrade"}, {"wait": 1.5})", {"Canvas/PanelUpgrade/"}}}},
};

INSTANTIATE_TEST_SUITE_P(Groups, PanelReadability, ::testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
