#include <gtest/gtest.h>

#include <algorithm>

#include "RunBinary.h"

using json = nlohmann::json;

namespace {

json autoplay(const TempDir& dir, int levels, bool soak) {
    std::vector<std::string> args{"--headless", "--autoplay", "--levels", std::to_string(levels), "--data-dir",
                                  (dir.path / "d").string(), "--report", (dir.path / "r.json").string()};
    if (soak) args.push_back("--soak");
    const auto r = runBinary(args, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return json::parse(readFile(dir.path / "r.json"));
}

// The start of the game as the content makes it: a content edit that leaves
// level 1 unwinnable for a player who holds and weaves through it, or the
// first upgrade out of reach by the third level, fails here.
TEST(Bot, WinsLevelOneOnTheFirstTryAndUpgradesByLevelThree) {
    TempDir dir;
    const json rep = autoplay(dir, 3, false);
    ASSERT_EQ(rep["result"], "ok") << rep.value("error", "");
    const json& s = rep["snapshots"][0];
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["template"], "Level1");
    EXPECT_EQ(s["try"], 1);
    EXPECT_EQ(s["outcome"], "won");
    EXPECT_GE(s["crowdAtCastle"].get<int>(), 20) << "steering for the allies gathers a crowd";
    EXPECT_EQ(s["profile"]["level"], 1) << "the win moved the level on";
    EXPECT_GT(s["coins"].get<int>(), 0);
    // The calendar opens by itself on the first start: claimed, then closed
    // (the game leaves it open after a claim), and the level was played.
    EXPECT_NE(std::find(s["errands"].begin(), s["errands"].end(), "daily"), s["errands"].end()) << s["errands"].dump();
    for (const json& level : rep["snapshots"]) EXPECT_EQ(level["panels"], json::array({"PanelMain"})) << level["label"];
    bool upgraded = false; // with coins ("video upgrade" does not count)
    for (const json& level : rep["snapshots"])
        for (const json& e : level["errands"]) upgraded = upgraded || e.get<std::string>().rfind("upgrade ", 0) == 0;
    EXPECT_TRUE(upgraded) << "the first upgrade is bought before the third run";
}

// The result panels' base payouts in the content: a win pays more than a loss.
TEST(Bot, AWinPaysMoreThanALoss) {
    const auto field = [](const char* prefab, const char* key) {
        const json j = json::parse(readFile(std::filesystem::path(BR_CONTENT_DIR) / "Prefabs/UI" / prefab));
        for (const json& c : j["components"])
            if (c.contains(key)) return c[key].get<double>();
        ADD_FAILURE() << prefab << " has no " << key;
        return 0.0;
    };
    const double win = field("PanelWin.json", "cointGiftNomal"), loss = field("PanelLose.json", "cointGift");
    EXPECT_GT(win, loss);
    EXPECT_GT(loss, 0) << "a loss still pays something";
}

// Fifty levels from a fresh save: the soak's invariants hold after each
// (the binary fails the report when one breaks), the game moves on, and the
// bot's errands happen.
TEST(Soak, FiftyLevelsKeepTheInvariants) {
    TempDir dir;
    const json rep = autoplay(dir, 50, true);
    ASSERT_EQ(rep["result"], "ok") << rep.value("error", "") << "\n" << rep["soak"].dump(2);
    const json& snaps = rep["snapshots"];
    ASSERT_EQ(snaps.size(), 50u);
    EXPECT_EQ(rep["soak"]["levels"], 50);
    EXPECT_TRUE(rep["soak"]["violations"].empty());
    int level = 0, wins = 0, upgrades = 0;
    for (const json& s : snaps) {
        EXPECT_GE(s["coins"].get<int>(), 0) << s["label"];
        EXPECT_GE(s["keys"].get<int>(), 0) << s["label"];
        EXPECT_GE(s["level"].get<int>(), level) << s["label"] << ": the level went back";
        level = s["level"].get<int>();
        if (s["outcome"] == "won") ++wins;
        for (const json& e : s["errands"])
            if (e.get<std::string>().rfind("upgrade ", 0) == 0) ++upgrades;
        EXPECT_GT(s["memoryKb"].get<long>(), 0);
        EXPECT_GT(s["objects"].get<long>(), 0);
    }
    EXPECT_GE(wins, 10) << "the game moves on";
    EXPECT_GE(upgrades, 3) << "the bot spends its coins";
    EXPECT_GT(rep["soak"]["peakMemoryKb"].get<long>(), 0);
}

} // namespace
