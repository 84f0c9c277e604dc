// The files the game writes (reports, traces, its data files) only ever
// replace a regular file: a device, a link or a folder keeps its place.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/CommandLine.h"
#include "app/ScriptRunner.h"
#include "engine/core/OwnedFile.h"

namespace owned_file_test {

namespace fs = std::filesystem;

// A folder of its own for each test run. The rows of the table are built before any folder exists,
// so they hold functions that take a Dir and not finished paths.
class Dir {
public:
    Dir() {
        std::string pattern = (fs::temp_directory_path() / "br-owned-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~Dir() {
        // With an error code remove_all reports a failure there instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const std::string& n) const { return m_path / n; }

private:
    fs::path m_path;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// lstat looks at the name itself and does not follow a link, so a link to a file gives S_IFLNK and
// not S_IFREG. The answer is 0 when nothing is there, which matches no kind in the table.
mode_t kindOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// One kind of thing a report path can name, and what a write must do to it. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct Case {
    const char* name;
    // Makes what the path names; an empty text: the case cannot be set up here (says why in `skip`).
    std::function<fs::path(const Dir&, std::string& skip)> make;
    bool writes;          // the write succeeds
    mode_t kindAfter;     // what the path names afterwards
    const char* problem;  // in the error when it fails
    std::function<void(const Dir&)> check = {};
};

// Making a device node takes a privilege that ordinary users lack, so a refusal goes into skip and
// does not fail the test. Minor 3 is the null device; minor 7 is the full device, where each write
// fails for lack of space. With a node of its own the test puts no system device at stake.
fs::path deviceNode(const Dir& d, const char* name, unsigned minor, std::string& skip) {
    // A node of the kernel's memory devices in the test's own folder.
    const fs::path p = d / name;
    if (::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) skip = std::string("mknod: ") + std::strerror(errno);
    return p;
}

// gtest finds this through the namespace of Case, so it has to stay beside it; without it a
// failure would print the raw bytes of the row.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OwnedFileWrite : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnedFileWrite,
    ::testing::Values(
        Case{"MissingFile", [](const Dir& d, std::string&) { return d / "report.json"; }, true, S_IFREG, ""},
        Case{"RegularFile",
             [](const Dir& d, std::string&) {
                 // The unnamed stream closes at the end of the statement, so the old text is on
                 // disk before the path is handed over.
                 std::ofstream(d / "report.json") << "old";
                 return d / "report.json";
             },
             true, S_IFREG, ""},
        Case{"NullDevice", [](const Dir& d, std::string& s) { return deviceNode(d, "null", 3, s); }, true, S_IFCHR, ""},
        Case{"FullDevice", [](const Dir& d, std::string& s) { return deviceNode(d, "full", 7, s); }, false, S_IFCHR,
             "space"},
        Case{"LinkToAFile",
             [](const Dir& d, std::string&) {
                 std::ofstream(d / "target.json") << "old";
                 fs::create_symlink(d / "target.json", d / "link.json");
                 return d / "link.json";
             },
             true, S_IFLNK, "",
             [](const Dir& d) { EXPECT_EQ(slurp(d / "target.json"), "{\n  \"ok\": true\n}\n") << "written through the link"; }},
        Case{"LinkToNothing",
             [](const Dir& d, std::string&) {
                 // A symbolic link may be made to a name that does not exist.
                 fs::create_symlink(d / "gone.json", d / "link.json");
                 return d / "link.json";
             },
             false, S_IFLNK, "link to nothing"},
        Case{"Folder",
             [](const Dir& d, std::string&) {
                 fs::create_directory(d / "out");
                 return d / "out";
             },
             false, S_IFDIR, "folder"},
        Case{"PipeWithoutAReader",
             [](const Dir& d, std::string& s) {
                 // No one opens the reading end. A plain blocking open for writing would wait here
                 // for ever, while the row wants an error.
                 if (::mkfifo((d / "pipe").c_str(), 0644) != 0) s = std::strerror(errno);
                 return d / "pipe";
             },
             false, S_IFIFO, "pipe that nobody reads"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(OwnedFileWrite, ReplacesOnlyARegularFile) {
    Dir d;
    std::string skip;
    const fs::path p = GetParam().make(d, skip);
    if (!skip.empty()) GTEST_SKIP() << "cannot make the file here: " << skip;
    std::string error;
    const bool ok = writeReport(nlohmann::ordered_json{{"ok", true}}, p.string(), error);
    EXPECT_EQ(ok, GetParam().writes) << error;
    EXPECT_EQ(kindOf(p), GetParam().kindAfter) << "the path still names what it named";
    // A refusal must name both the path and the cause. Only a regular file is read back here; the
    // link's target is read by that row's own check.
    if (!GetParam().writes) {
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
        EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    } else if (GetParam().kindAfter == S_IFREG) {
        EXPECT_EQ(slurp(p), "{\n  \"ok\": true\n}\n");
    }
    if (GetParam().check) GetParam().check(d);
    // An empty name leaves the path at the folder itself. A leftover such as "report.json.x" holds
    // ".json." and is caught, while "report.json" does not match.
    for (const auto& e : fs::directory_iterator(d / ""))
        EXPECT_EQ(e.path().filename().string().find(".json."), std::string::npos) << "no temporary is left: " << e.path();
}

TEST(OwnedFileAppend, ATraceGoesToADeviceInPlaceAndRefusesAFolder) {
    Dir d;
    std::string skip, error;
    const fs::path node = deviceNode(d, "null", 3, skip);
    // An if and not a skip, so that the folder half below still runs where device nodes cannot be
    // made.
    if (skip.empty()) {
        const int fd = engine::OwnedFile::openAppend(node, error);
        EXPECT_GE(fd, 0) << error;
        // The descriptor belongs to the caller.
        if (fd >= 0) ::close(fd);
        EXPECT_EQ(kindOf(node), static_cast<mode_t>(S_IFCHR));
    }
    fs::create_directory(d / "out");
    EXPECT_LT(engine::OwnedFile::openAppend(d / "out", error), 0);
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

// A report or trace that cannot be written fails before the run, as a usage error.
TEST(OwnedFileCommandLine, AnUnwritableReportIsAUsageError) {
    Dir d;
    fs::create_directory(d / "out");
    // 250 characters fit the usual limit of 255 for a file name, but leave room for only five
    // more: a temporary name that adds a longer ending does not fit.
    const std::string tooLong = (d / std::string(250, 'r')).string();
    struct Row {
        std::vector<std::string> args;
        const char* problem;
    } rows[] = {
        {{"--headless", "--report", tooLong}, "too long"},
        {{"--headless", "--report", (d / "out").string()}, "folder"},
        {{"--headless", "--report", (d / "none/report.json").string()}, "does not exist"},
        {{"--headless", "--trace-saves", (d / "out").string()}, "folder"},
    };
    for (const Row& r : rows) {
        // Only the arguments are parsed and no application is started, so the refusal has to come
        // from the parsing itself.
        const CommandLine cl = CommandLine::parse(r.args);
        EXPECT_FALSE(cl.ok()) << r.args.back();
        EXPECT_NE(cl.error.find(r.problem), std::string::npos) << cl.error;
    }
    // The control: the same options pass when the file is missing but its folder exists.
    EXPECT_TRUE(CommandLine::parse({"--headless", "--report", (d / "report.json").string()}).ok());
}

} // namespace owned_file_test
