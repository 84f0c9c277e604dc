// The two sides tell apart under every skin: no skin's colour comes near the
// enemies' palette, for normal sight or under a simulated protanopia or
// deuteranopia (full severity), read from the content as the game loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

json readJson(const std::string& rel) {
    std::ifstream in(std::string(BR_CONTENT_DIR) + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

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

struct Lab {
    double l, a, b;
};

double linear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Linear RGB through a colour-vision matrix, then CIE L*a*b* (D65).
Lab seen(const std::string& hex, const double m[3][3]) {
    const double rgb[3] = {linear(std::stoi(hex.substr(1, 2), nullptr, 16)),
                           linear(std::stoi(hex.substr(3, 2), nullptr, 16)),
                           linear(std::stoi(hex.substr(5, 2), nullptr, 16))};
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    const double x = 0.4124 * v[0] + 0.3576 * v[1] + 0.1805 * v[2];
    const double y = 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
    const double z = 0.0193 * v[0] + 0.1192 * v[1] + 0.9505 * v[2];
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double fx = f(x / 0.9505), fy = f(y), fz = f(z / 1.089);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

constexpr double kNormal[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Simulations of full protanopia and deuteranopia in linear RGB (Machado, Oliveira and Fernandes, 2009).
constexpr double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};

double distance(const std::string& a, const std::string& b, const double m[3][3]) {
    const Lab p = seen(a, m), q = seen(b, m);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// Colour differences (CIE76) below this read as the same side at a glance.
constexpr double kApart = 20.0;

TEST(Palette, NoSkinComesNearTheEnemiesPaletteForAnySight) {
    std::map<std::string, std::string> colours;
    collect(readJson("scenes/SampleScene.json"), colours);
    collect(readJson("Prefabs/Shop/Materials.json"), colours);
    for (const char* boss : {"EnemyCastle", "BossGatling", "BossBazoka", "BossBoom", "BossWitch", "BossArcher"})
        collect(readJson(std::string("Prefabs/Bosses/") + boss + ".json"), colours);
    std::vector<std::string> skins;
    const json player = readJson("Prefabs/Player.json");
    for (const json& name : player["components"][0]["materialsSkins"]) skins.push_back(name);
    ASSERT_GE(skins.size(), 12u);
    // The enemies' cloth and the team mark under every enemy, defender and boss.
    const char* enemy[] = {"enemyCloth", "enemyMark", "guardTabard", "guardMark", "gatlingShirt", "bossMark"};
    const struct {
        const char* sight;
        const double (*matrix)[3];
    } sights[] = {{"normal", kNormal}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia}};
    for (const char* e : enemy) {
        ASSERT_TRUE(colours.count(e)) << e << " is not among the materials";
        for (const std::string& skin : skins) {
            ASSERT_TRUE(colours.count(skin)) << skin;
            for (const auto& s : sights)
                EXPECT_GE(distance(colours[e], colours[skin], s.matrix), kApart)
                    << e << " " << colours[e] << " against the skin " << skin << " " << colours[skin] << " ("
                    << s.sight << ")";
        }
    }
}

} // namespace
