// The run is the floor the siege, the crowd, the panels and the meta screens
// stand on: it tells them what happened (game/run/RunEvents.h) and includes
// none of them, so a change up there cannot break the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(RunFloor, IncludesNoFolderAboveIt) {
    const fs::path run = fs::path(BR_CONTENT_DIR).parent_path() / "game" / "run";
    ASSERT_TRUE(fs::is_directory(run)) << run;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(run)) {
        std::ifstream in(entry.path());
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (line.rfind("#include \"game/", 0) != 0) continue;
            for (const char* above : {"combat/", "siege/", "ui/", "meta/", "construction/"})
                EXPECT_EQ(line.find(std::string("game/") + above), std::string::npos)
                    << entry.path().filename().string() << ":" << n << ": " << line;
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

} // namespace
