// The pairs of colours a player tells apart at a glance stay apart in every
// palette, for the sight the palette is made for: the colours are read from
// the content as the game loads it, a palette's own colours laid over them,
// each seen through a simulation of that colour-vision deficiency (Machado,
// Oliveira and Fernandes 2009, full severity, in linear RGB) and compared by
// CIEDE2000 colour difference or WCAG 2.1 contrast ratio. docs/readability.md
// explains the thresholds. PALETTE_FIGURES=1 prints the worst pair of each check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

json readJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}
json readContent(const std::string& rel) { return readJson(fs::path(BR_CONTENT_DIR) / rel); }

// Every material of every MaterialSet in a tree, by name.
void collect(const json& node, std::map<std::string, std::string>& out) {
    if (node.is_object()) {
        if (node.contains("type") && node["type"] == "MaterialSet")
            for (const json& m : node["materials"]) out[m["name"]] = m.value("color", "#ffffff");
        for (auto it = node.begin(); it != node.end(); ++it) collect(it.value(), out);
    } else if (node.is_array()) {
        for (const json& v : node) collect(v, out);
    }
}

// The material a child of a prefab draws with ("Cap" of the trigger button).
std::string childMaterial(const json& prefab, const std::string& child) {
    for (const json& c : prefab["children"])
        if (c.value("name", "") == child)
            for (const json& comp : c["components"])
                if (comp.value("type", "") == "MeshRenderer") return comp["material"];
    return "";
}

using Matrix = double[3][3];
constexpr Matrix kNormal = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr Matrix kProtanopia = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeuteranopia = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritanopia = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

struct Sight {
    const char* name;
    const Matrix& m;
};
const Sight kSights[] = {{"normal", kNormal}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia},
                         {"tritanopia", kTritanopia}};
const Sight& sight(const std::string& name) {
    for (const Sight& s : kSights)
        if (name == s.name) return s;
    throw std::runtime_error("no sight " + name);
}

struct Lab {
    double l, a, b;
};

double linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The colour as that sight sees it, in linear RGB.
std::array<double, 3> seenRgb(const std::string& hex, const Sight& s) {
    if (hex.size() < 7 || hex[0] != '#') throw std::runtime_error("not a colour: " + hex);
    const double rgb[3] = {linear(std::stoi(hex.substr(1, 2), nullptr, 16)),
                           linear(std::stoi(hex.substr(3, 2), nullptr, 16)),
                           linear(std::stoi(hex.substr(5, 2), nullptr, 16))};
    std::array<double, 3> v{};
    for (int i = 0; i < 3; ++i) v[i] = std::clamp(s.m[i][0] * rgb[0] + s.m[i][1] * rgb[1] + s.m[i][2] * rgb[2], 0.0, 1.0);
    return v;
}

double luminance(const std::string& hex, const Sight& s) {
    const auto v = seenRgb(hex, s);
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
}

// CIE L*a*b* under D65.
Lab lab(const std::string& hex, const Sight& s) {
    const auto v = seenRgb(hex, s);
    const double x = 0.4124 * v[0] + 0.3576 * v[1] + 0.1805 * v[2];
    const double y = 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
    const double z = 0.0193 * v[0] + 0.1192 * v[1] + 0.9505 * v[2];
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }

// CIEDE2000 (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cBar7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cBar7 / (cBar7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) * 180.0 / kPi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.l - p.l, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lBar = (p.l + q.l) / 2, cBarP = (c1p + c2p) / 2;
    double hBar = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180) hBar = (h1 + h2) / 2;
        else hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double cBarP7 = std::pow(cBarP, 7);
    const double rC = 2 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * t;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

double difference(const std::string& a, const std::string& b, const Sight& s) { return ciede2000(lab(a, s), lab(b, s)); }

double contrast(const std::string& a, const std::string& b, const Sight& s) {
    double la = luminance(a, s), lb = luminance(b, s);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

TEST(ColourDifference, MatchesThePublishedCiede2000Pairs) {
    // Pairs 1, 7, 13 and 17 of Sharma, Wu and Dalal's test data.
    const struct {
        Lab p, q;
        double want;
    } pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                 {{50, 0, 0}, {50, -1, 2}, 2.3669},
                 {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
                 {{50, 2.5, 0}, {73, 25, -18}, 27.1492}};
    for (const auto& k : pairs) EXPECT_NEAR(ciede2000(k.p, k.q), k.want, 1e-4);
    EXPECT_NEAR(contrast("#777777", "#ffffff", sight("normal")), 4.48, 0.01) << "WCAG's own example grey";
}

// One palette as the game shows it: the content's colours, the palette's over them.
struct Shown {
    std::string name;
    std::vector<std::string> sights; // the sights it is checked for
    std::map<std::string, std::string> colour;
};

// What the game needs told apart, by name.
struct Roles {
    std::vector<std::string> crowd;   // every skin, the banner, the crowd's trousers, a waiting ally
    std::vector<std::string> keyCrowd; // the skin a new player wears and a waiting ally
    std::vector<std::string> cloth, marks;
    std::string trapCap, trapRing, trapPlate, goCap, goRing, goPlate;
    std::vector<std::string> roads;   // every road colour of every level, as "road:LevelN"
};

enum class Measure { Difference, Contrast };
struct Check {
    const char* what;
    Measure measure;
    double need;
    std::vector<std::pair<std::string, std::string>> pairs;
};

std::vector<std::pair<std::string, std::string>> allPairs(const std::vector<std::string>& a,
                                                          const std::vector<std::string>& b) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& x : a)
        for (const auto& y : b) out.push_back({x, y});
    return out;
}

class Palettes : public ::testing::Test {
protected:
    void SetUp() override {
        collect(readContent("scenes/SampleScene.json"), base);
        collect(readContent("Prefabs/Shop/Materials.json"), base);
        collect(readContent("Prefabs/TrackLooks.json"), base);
        for (const char* boss : {"EnemyCastle", "BossGatling", "BossBazoka", "BossBoom", "BossWitch", "BossArcher"})
            collect(readContent(std::string("Prefabs/Bosses/") + boss + ".json"), base);

        const json player = readContent("Prefabs/Player.json");
        for (const json& name : player["components"][0]["materialsSkins"]) roles.crowd.push_back(name);
        roles.keyCrowd = {roles.crowd.front(), "allyWaiting"}; // skin 0 is the one a new player wears
        for (const char* m : {"playerBanner", "clothPants", "allyWaiting"}) roles.crowd.push_back(m);
        roles.cloth = {"enemyCloth", "guardTabard", "gatlingShirt"};
        roles.marks = {"enemyMark", "guardMark", "bossMark"};

        // The button parts as the prefabs name them: a trap's, and the spike doors' that opens the way.
        const json button = readContent("Prefabs/TriggerButton.json");
        roles.trapCap = childMaterial(button, "Cap");
        roles.trapRing = childMaterial(button, "Ring");
        roles.trapPlate = childMaterial(button, "Plate");
        const json doors = readContent("Prefabs/SpikeDoors.json");
        for (const json& c : doors["children"])
            if (c.value("prefab", "") == "Prefabs/TriggerButton") {
                roles.goCap = c["overrides"]["Cap:MeshRenderer.material"];
                roles.goRing = c["overrides"]["Ring:MeshRenderer.material"];
                roles.goPlate = c["overrides"]["Plate:MeshRenderer.material"];
            }
        ASSERT_FALSE(roles.goCap.empty()) << "the spike doors' button";

        for (const auto& entry : fs::directory_iterator(fs::path(BR_CONTENT_DIR) / "Level")) {
            std::map<std::string, std::string> level;
            collect(readJson(entry.path()), level);
            ASSERT_TRUE(level.count("levelRoad")) << entry.path() << " defines no road colour";
            const std::string key = "road:" + entry.path().stem().string();
            base[key] = level["levelRoad"];
            roles.roads.push_back(key);
        }
        ASSERT_GE(roles.roads.size(), 20u);

        const json table = readContent("Prefabs/Palettes.json")["components"][0];
        ASSERT_EQ(table["type"], "infoPalette");
        for (const json& row : table["listPalette"]) {
            Shown s;
            s.name = row["palette"];
            s.colour = base;
            for (const json& c : row["materials"]) {
                const std::string name = c["material"];
                EXPECT_TRUE(base.count(name)) << s.name << " colours '" << name << "', which no content defines";
                s.colour[name] = c["color"];
            }
            s.colour["barCrowd"] = row["barCrowd"];
            s.colour["barCastle"] = row["barCastle"];
            // Each colour-blind palette for its own sight and for normal sight
            // (a friend looking on); the normal one for normal sight.
            std::string lower = s.name;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            s.sights = lower == "normal" ? std::vector<std::string>{"normal"}
                                           : std::vector<std::string>{lower, "normal"};
            shown.push_back(std::move(s));
        }
        ASSERT_EQ(shown.size(), 4u) << "normal and the three colour-blind palettes";
    }

    std::vector<Check> checks() const {
        const Roles& r = roles;
        return {
            {"crowd vs enemy cloth", Measure::Difference, 15, allPairs(r.crowd, r.cloth)},
            {"crowd vs enemy mark", Measure::Difference, 12, allPairs(r.crowd, r.marks)},
            {"new player's skin and waiting ally vs enemy", Measure::Difference, 20,
             allPairs(r.keyCrowd, [&] {
                 auto v = r.cloth;
                 v.insert(v.end(), r.marks.begin(), r.marks.end());
                 return v;
             }())},
            {"trap button vs opening button (caps)", Measure::Difference, 30, {{r.trapCap, r.goCap}}},
            {"trap button vs opening button (rings)", Measure::Difference, 20, {{r.trapRing, r.goRing}}},
            {"button cap on its plate", Measure::Contrast, 3, {{r.trapCap, r.trapPlate}, {r.goCap, r.goPlate}}},
            {"button plate on the road", Measure::Contrast, 3, allPairs({r.trapPlate, r.goPlate}, r.roads)},
            {"strength bar sides (colour)", Measure::Difference, 30, {{"barCrowd", "barCastle"}}},
            {"strength bar sides (lightness)", Measure::Contrast, 3, {{"barCrowd", "barCastle"}}},
        };
    }

    // The worst pair of one check; failures listed in `failures`.
    static double worst(const Check& c, const std::map<std::string, std::string>& colour, const Sight& s,
                        std::string& worstPair, std::ostringstream& failures) {
        double low = 1e9;
        for (const auto& [a, b] : c.pairs) {
            const std::string& ca = colour.at(a);
            const std::string& cb = colour.at(b);
            const double v = c.measure == Measure::Difference ? difference(ca, cb, s) : contrast(ca, cb, s);
            if (v < low) {
                low = v;
                worstPair = a + " " + ca + " / " + b + " " + cb;
            }
            if (v < c.need) failures << "\n  " << c.what << ": " << a << " " << ca << " / " << b << " " << cb << " "
                                     << v << ", needs " << c.need;
        }
        return low;
    }

    std::map<std::string, std::string> base;
    Roles roles;
    std::vector<Shown> shown;
};

TEST_F(Palettes, EveryPairTheGameReliesOnStaysApartForThePalettesSight) {
    const bool print = std::getenv("PALETTE_FIGURES") != nullptr;
    for (const Shown& p : shown)
        for (const std::string& sightName : p.sights) {
            const Sight& s = sight(sightName);
            for (const Check& c : checks()) {
                std::ostringstream failures;
                std::string pair;
                const double low = worst(c, p.colour, s, pair, failures);
                EXPECT_TRUE(failures.str().empty()) << p.name << " palette, " << sightName << " sight:" << failures.str();
                if (print)
                    std::cout << p.name << " | " << sightName << " | " << c.what << " | " << low << " | " << pair << "\n";
            }
        }
}

// The standard palette stays usable for a player who has not found the
// setting: the crowd and its foes apart for every sight, by a smaller margin.
TEST_F(Palettes, TheStandardCrowdAndItsFoesStayApartForEverySight) {
    const Shown& standard = shown.front();
    ASSERT_EQ(standard.name, "normal");
    auto enemies = roles.cloth;
    enemies.insert(enemies.end(), roles.marks.begin(), roles.marks.end());
    // The skins, banner and waiting allies; the crowd's dark trousers come to
    // 6 against the plum for deuteranopia, which its palette mends.
    std::vector<std::string> crowd;
    for (const std::string& m : roles.crowd)
        if (m != "clothPants") crowd.push_back(m);
    const Check c{"crowd vs enemy (standard palette)", Measure::Difference, 12, allPairs(crowd, enemies)};
    for (const Sight& s : kSights) {
        std::ostringstream failures;
        std::string pair;
        worst(c, standard.colour, s, pair, failures);
        EXPECT_TRUE(failures.str().empty()) << s.name << " sight:" << failures.str();
    }
}

} // namespace
