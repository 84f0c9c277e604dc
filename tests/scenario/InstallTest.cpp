// The install tree: `cmake --install` into a fresh prefix gives a game that
// starts headless from there and reads the content installed beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "RunBinary.h"

namespace fs = std::filesystem;

namespace {

struct ContentVariable { // the variable that overrides where content is looked for, unset for a test
    std::string saved;
    bool had = false;
    ContentVariable() {
        if (const char* v = std::getenv("BANNERROAD_CONTENT")) {
            had = true;
            saved = v;
        }
        unsetenv("BANNERROAD_CONTENT");
    }
    ~ContentVariable() {
        if (had) setenv("BANNERROAD_CONTENT", saved.c_str(), 1);
    }
};

TEST(InstallTree, InstalledGameStartsHeadlessOnItsOwnContent) {
    TempDir dir;
    const fs::path prefix = dir.path / "prefix";
    const auto install = runProgram(BR_CMAKE, {"--install", BR_BUILD_DIR, "--prefix", prefix.string()}, dir.path);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    for (const char* file : {"bin/bannerroad", "share/bannerroad/content/scenes/Start.json",
                             "share/bannerroad/content/sounds.json", "share/applications/bannerroad.desktop",
                             "share/icons/hicolor/scalable/apps/bannerroad.svg", "share/metainfo/bannerroad.metainfo.xml"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    ContentVariable unset;
    const std::string game = (prefix / "bin/bannerroad").string();
    const auto script = dir.write("s.json", R"([{"wait": 0.5}, {"dump": "started"}, {"quit": true}])");
    const std::vector<std::string> args{"--headless", "--data-dir", (dir.path / "data").string(), "--script",
                                        script.string(), "--report", (dir.path / "r.json").string()};
    const auto run = runProgram(game, args, dir.path);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(readFile(dir.path / "r.json").find("started"), std::string::npos);

    // Without its installed start scene the installed game fails, naming the
    // installed folder: it read that one, not the source tree's.
    fs::remove(prefix / "share/bannerroad/content/scenes/Start.json");
    const auto broken = runProgram(game, args, dir.path);
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.err.find((prefix / "share/bannerroad/content").string()), std::string::npos) << broken.err;
}

} // namespace
