// The install tree: `cmake --install` into a fresh prefix gives a game that
// starts headless from there and reads the content installed beside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <utility>

#include "RunBinary.h"
#include "app/AppInfo.h"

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

// A PNG's size, from its header; {0, 0} when the file is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
    const std::string bytes = readFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST(InstallTree, InstalledGameStartsHeadlessOnItsOwnContent) {
    TempDir dir;
    const fs::path prefix = dir.path / "prefix";
    // Stripped, as the package installs it.
    const auto install = runProgram(BR_CMAKE, {"--install", BR_BUILD_DIR, "--prefix", prefix.string(), "--strip"}, dir.path);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    const std::string id = AppInfo::kApplicationId;
    for (const char* file : {"games/bannerroad", "share/bannerroad/content/scenes/Start.json",
                                   "share/bannerroad/content/sounds.json", "share/man/man6/bannerroad.6.gz",
                                   "share/doc/bannerroad/copyright", "share/doc/bannerroad/changelog.gz"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;

    // The menu entry, the AppStream data and the icons go by the program's application id.
    const std::string desktop = readFile(prefix / "share/applications" / (id + ".desktop"));
    EXPECT_NE(desktop.find("\nIcon=" + id + "\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nExec=bannerroad\n"), std::string::npos) << desktop;
    const std::string metainfo = readFile(prefix / "share/metainfo" / (id + ".metainfo.xml"));
    EXPECT_NE(metainfo.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(metainfo.find(">" + id + ".desktop</launchable>"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/scalable/apps" / (id + ".svg")));
    for (const int size : {48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(pngSize(prefix / "share/icons/hicolor" / folder / "apps" / (id + ".png")), std::make_pair(size, size))
            << folder;
    }

    // Nothing of the tests is installed, and the program does not name the
    // build machine's folders.
    for (const auto& e : fs::recursive_directory_iterator(prefix))
        EXPECT_EQ(e.path().filename().string().find("Fixture"), std::string::npos) << e.path();
#ifndef __SANITIZE_ADDRESS__ // the sanitizers' reports name source files: such a build is never shipped
    const std::string program = readFile(prefix / "games/bannerroad");
    for (const std::string& tree : {fs::path(BR_CONTENT_DIR).parent_path().string(), std::string(BR_BUILD_DIR)})
        EXPECT_EQ(program.find(tree), std::string::npos) << tree;
#endif

    // The manual page lists every option --help does.
    const auto help = runProgram((prefix / "games/bannerroad").string(), {"--help"}, dir.path);
    const auto man = runProgram("/bin/sh", {"-c", "exec gzip -dc \"$0\"", (prefix / "share/man/man6/bannerroad.6.gz").string()},
                                dir.path);
    ASSERT_EQ(man.exitCode, 0) << man.err;
    size_t options = 0;
    for (size_t at = help.out.find("  --"); at != std::string::npos; at = help.out.find("  --", at + 1)) {
        const size_t end = help.out.find_first_of(" =\n", at + 2);
        std::string option = help.out.substr(at + 2, end - at - 2);
        for (size_t dash = 0; (dash = option.find('-', dash)) != std::string::npos; dash += 2) option.insert(dash, "\\");
        EXPECT_NE(man.out.find(option), std::string::npos) << option;
        ++options;
    }
    EXPECT_GT(options, 20u) << help.out;

    ContentVariable unset;
    const std::string game = (prefix / "games/bannerroad").string();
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
