/*
 * Checks that commands which only read leave no trace on disk, by pointing the child process at an
 * empty home folder and listing that folder afterwards. The environment is changed in the test
 * process, inherited by the binary it starts, and put back when the test ends. A last test cuts
 * the example script out of the README and plays it, so the documentation has to stay runnable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RunBinary.h"

namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_DATA_HOME at a fresh folder for one test.
class FreshHome : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            // nullopt keeps "was not set" apart from "was set to empty", so TearDown can restore
            // either.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        fs::create_directories(dir.path / "home");
        setenv("HOME", (dir.path / "home").c_str(), 1);
        // Unset so that a value from the real environment cannot lead the binary away from the
        // fresh home.
        unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        for (auto& [name, v] : saved) {
            if (v) setenv(name.c_str(), v->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // The iterator yields folders too, so even an empty data folder counts as a trace.
    std::vector<std::string> filesUnderHome() const {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir.path / "home")) out.push_back(e.path().string());
        return out;
    }

    TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(FreshHome, ValidatingContentOpensNoSave) {
    const auto r = runBinary({"--validate-content"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(filesUnderHome(), std::vector<std::string>{}) << "the default data folder was touched";
}

TEST_F(FreshHome, ReadingTheStoreOnAFreshMachineCreatesNothing) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"store", "list"}, std::vector<std::string>{"store", "get", "level"}}) {
        const auto r = runBinary(args, dir.path);
        EXPECT_EQ(r.exitCode, 1) << args.back();
        EXPECT_NE(r.err.find("nothing has been saved"), std::string::npos) << r.err;
    }
    EXPECT_EQ(filesUnderHome(), std::vector<std::string>{});
}

} // namespace

namespace {

// The script shown in the README, run as written on a fresh save.
TEST(Readme, TheScriptExampleRunsOnAFreshSave) {
    const std::string readme = readFile(std::filesystem::path(BR_CONTENT_DIR) / ".." / "README.md");
    const std::string marker = "```json\n";
    // Searching from the heading skips earlier JSON blocks. If the heading is missing, the inner
    // find gives npos, the outer one then does too, and the assertion below catches both.
    const size_t start = readme.find(marker, readme.find("### Scripts"));
    ASSERT_NE(start, std::string::npos) << "no JSON block under Scripts";
    // Starts past the marker, or it would match the opening fence itself.
    const size_t end = readme.find("```", start + marker.size());
    TempDir dir;
    // The marker is 8 characters long: with start 100 and end 150, the script is the 42 characters
    // from 108.
    const auto script = dir.write("script.json", readme.substr(start + marker.size(), end - start - marker.size()));
    const auto r = runBinary({"--headless", "--data-dir", (dir.path / "fresh").string(), "--script", script.string(),
                              "--report", (dir.path / "report.json").string()},
                             dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(readFile(dir.path / "report.json"));
    EXPECT_EQ(report["result"], "ok") << report.dump();
}

} // namespace
