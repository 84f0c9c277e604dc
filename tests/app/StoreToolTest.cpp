/*
 * Drives the command-line store tool through runStoreTool with string streams, so exit code,
 * standard output and standard error can be checked apart. Each test works in its own temporary
 * folder, made in SetUp and removed in TearDown. run points the tool at that folder, runRaw passes
 * the arguments untouched, and gameStore opens the same file through the game's own store class,
 * which lets the tests check the tool and the game against each other. Tests that write through
 * gameStore close it before they start the tool.
 */
#include "app/StoreTool.h"

#include "app/AppInfo.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;

// What one tool run left behind. The code is 0 for success, 1 when the store or key cannot be
// used, and 2 for a wrong command line.
struct Result {
    int code;
    std::string out;
    std::string err;
};

class StoreToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this string, which is why it is not const.
        std::string pattern = (fs::temp_directory_path() / "br-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the tool exactly as given.
    Result runRaw(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        int code = runStoreTool(args, out, err);
        return {code, out.str(), err.str()};
    }
    // Runs the tool on this test's data folder.
    Result run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir.string());
        return runRaw(args);
    }
    // What the game would read from the same folder.
    std::unique_ptr<KeyValueStore> gameStore() {
        return KeyValueStore::open(engine::DataFolder::storeFile(AppInfo::dataFolder(dir)));
    }

    fs::path dir;
};

TEST_F(StoreToolTest, SetThenGetEachType) {
    struct Case {
        const char* type;
        const char* value;
        const char* printed;
    };
    // Output is in a normal form, not an echo of the input: +7 prints as 7 and -1.5e3 as -1500.
    // The large integers are the two ends of the 32-bit range. Text of -5 shows that a single
    // leading dash is not taken for an option.
    const Case cases[] = {
        {"int", "42", "42"},
        {"int", "-2147483648", "-2147483648"},
        {"int", "2147483647", "2147483647"},
        {"int", "+7", "7"},
        {"float", "0.1", "0.1"},
        {"float", "-1.5e3", "-1500"},
        {"float", "3", "3"},
        {"text", "Sir Banner", "Sir Banner"},
        {"text", "", ""},
        {"text", "-5", "-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        // One key serves all rows, so each set must replace the type as well as the value left by
        // the row before.
        Result set = run({"set", "k", c.type, c.value});
        ASSERT_EQ(set.code, 0) << set.err;
        EXPECT_NE(set.out.find("k"), std::string::npos);
        Result get = run({"get", "k"});
        EXPECT_EQ(get.code, 0) << get.err;
        EXPECT_EQ(get.out, std::string(c.printed) + "\n");
    }
}

TEST_F(StoreToolTest, WritesTheFileTheGameReads) {
    ASSERT_EQ(run({"set", "coins", "int", "120"}).code, 0);
    ASSERT_EQ(run({"set", "volume", "float", "0.75"}).code, 0);
    ASSERT_EQ(run({"set", "name", "text", "Ada"}).code, 0);
    auto store = gameStore();
    EXPECT_EQ(store->getInt("coins"), 120);
    EXPECT_EQ(store->getFloat("volume"), 0.75f);
    EXPECT_EQ(store->getString("name"), "Ada");

    store->setInt("level", 4);
    // Closes the game's store before the tool opens the same file.
    store.reset();
    EXPECT_EQ(run({"get", "level"}).out, "4\n");
}

TEST_F(StoreToolTest, ListPrintsSortedLinesWithEscapes) {
    {
        auto store = gameStore();
        store->setString("b", "two\twords\nand a line");
        store->setInt("a", -1);
        store->setFloat("C", 2.5f);
    }
    Result r = run({"list"});
    EXPECT_EQ(r.code, 0) << r.err;
    // Capital C sorts before a, so the order is by character code, not alphabetical without case.
    // Tabs separate the columns and newlines end the rows, so both are written as backslash
    // escapes inside text and each key stays on one line.
    EXPECT_EQ(r.out, "C\tfloat\t2.5\na\tint\t-1\nb\ttext\ttwo\\twords\\nand a line\n");
}

TEST_F(StoreToolTest, ListOfAnEmptyStorePrintsNothing) {
    // Opening and closing creates an empty store file. With no file at all, list would fail with
    // code 1 instead of printing nothing.
    gameStore().reset();
    Result r = run({"list"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(StoreToolTest, GetOfAnAbsentKeyFails) {
    run({"set", "coins", "int", "1"});
    // Keys are case-sensitive: coins exists, Coins does not. The message must name both the key
    // and the file searched.
    Result r = run({"get", "Coins"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no key 'Coins'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("progress.db"), std::string::npos) << r.err;
}

TEST_F(StoreToolTest, ResetDeletesEveryKeyAndSaysSo) {
    run({"set", "a", "int", "1"});
    run({"set", "b", "text", "x"});
    Result r = run({"reset"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("deleted 2 key(s)"), std::string::npos) << r.out;
    EXPECT_EQ(run({"list"}).out, "");
    EXPECT_EQ(gameStore()->size(), 0u);
    // Nothing is moved aside: the folder holds only the store itself.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

TEST_F(StoreToolTest, BadUsageChangesNothing) {
    // A known value to compare with at the end, after every bad command has run against the same
    // store.
    run({"set", "keep", "int", "5"});
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Number parsing must use the whole argument, so 12x, 1.5f and a leading space are refused.
    // The integers lie one past each 32-bit limit, and 1e39 is above the largest float, about
    // 3.4e38. Words such as nan and inf are refused too, because a stored float has to be finite.
    const Case cases[] = {
        {{}, "missing command"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"get"}, "missing arguments"},
        {{"set", "keep"}, "missing arguments"},
        {{"set", "keep", "int"}, "missing arguments"},
        {{"list", "extra"}, "takes 0"},
        {{"get", "a", "b"}, "takes 1"},
        {{"set", "keep", "bool", "1"}, "unknown type 'bool'"},
        {{"set", "keep", "int", "12x"}, "'12x' is not a whole number"},
        {{"set", "keep", "int", "1.5"}, "not a whole number"},
        {{"set", "keep", "int", ""}, "not a whole number"},
        {{"set", "keep", "int", " 3"}, "not a whole number"},
        {{"set", "keep", "int", "2147483648"}, "not a whole number"},
        {{"set", "keep", "int", "-2147483649"}, "not a whole number"},
        {{"set", "keep", "int", "+-3"}, "not a whole number"},
        {{"set", "keep", "float", "abc"}, "not a finite number"},
        {{"set", "keep", "float", "1.5f"}, "not a finite number"},
        {{"set", "keep", "float", "1e39"}, "not a finite number"},
        {{"set", "keep", "float", "nan"}, "not a finite number"},
        {{"set", "keep", "float", "inf"}, "not a finite number"},
        {{"--verbose", "list"}, "unknown option '--verbose'"},
    };
    for (const auto& c : cases) {
        std::string joined;
        // Brackets make an empty argument visible in the trace, as [].
        for (const auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        Result r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(run({"list"}).out, "keep\tint\t5\n");
}

// The three sets put the option before, inside and just ahead of the last argument. Reading back 3
// shows that neither the option nor its folder was counted as an argument of set. An option
// without a folder is a usage error and does not fall back to the default folder.
TEST_F(StoreToolTest, DataDirIsAcceptedAnywhere) {
    const std::string d = dir.string();
    EXPECT_EQ(runRaw({"--data-dir", d, "set", "k", "int", "1"}).code, 0);
    EXPECT_EQ(runRaw({"set", "--data-dir", d, "k", "int", "2"}).code, 0);
    EXPECT_EQ(runRaw({"set", "k", "int", "--data-dir", d, "3"}).code, 0);
    EXPECT_EQ(runRaw({"get", "k", "--data-dir=" + d}).out, "3\n");
    EXPECT_EQ(runRaw({"get", "k", "--data-dir"}).code, 2);
    EXPECT_EQ(runRaw({"get", "k", "--data-dir="}).code, 2);
}

TEST_F(StoreToolTest, DoubleDashLetsTextStartWithDashes) {
    // run() appends the data dir, which would land after "--"; give it first.
    Result r = runRaw({"--data-dir", dir.string(), "set", "motto", "text", "--", "--forward--"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(run({"get", "motto"}).out, "--forward--\n");
}

TEST_F(StoreToolTest, WithoutDataDirUsesTheDefaultFolder) {
    // Copied into saved because setenv may overwrite the text getenv points to. The pointer itself
    // still tells an unset variable from an empty one when restoring.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    // Redirects the default location into the test's folder, so the user's real progress is not
    // touched.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    Result r = runRaw({"set", "k", "int", "9"});
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(KeyValueStore::open(dir / "bannerroad" / "progress.db")->getInt("k"), 9);
}

TEST_F(StoreToolTest, UnusableDataFolderFails) {
    // An ordinary file stands where the data folder should be, so the store cannot be created
    // below it.
    std::ofstream(dir / "file") << "not a folder";
    Result r = runRaw({"set", "k", "int", "1", "--data-dir", (dir / "file").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot open the progress store"), std::string::npos) << r.err;
}

TEST_F(StoreToolTest, HelpGoesToStdout) {
    Result r = runRaw({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage:"), std::string::npos);
}

// Collects paths only, at every depth. It notices files created, removed or renamed, while changed
// contents are left to bytesOf.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) out.insert(e.path().string());
    return out;
}

// Gives an empty string when the file cannot be opened, so rows without a store compare equal
// before and after.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reading commands leave the disk exactly as it was, whatever they find.
TEST_F(StoreToolTest, ReadingCommandsChangeNothingOnDisk) {
    // make prepares a data folder that does not exist yet; code and err are what both list and get
    // must give for it.
    struct Case {
        const char* name;
        std::function<void(const fs::path& dataDir)> make;
        int code;
        const char* err;  // expected in standard error
    };
    const Case cases[] = {
        {"no folder", [](const fs::path&) {}, 1, "no data folder"},
        {"no file", [](const fs::path& d) { fs::create_directories(d); }, 1, "no saved progress"},
        {"damaged file",
         [](const fs::path& d) {
             fs::create_directories(d);
             std::ofstream(d / "progress.db", std::ios::binary) << std::string(5000, '\x5a');
         },
         1, "damaged"},
        {"healthy file",
         [](const fs::path& d) {
             // The store closes when this function returns, before the tool reads the file.
             auto s = KeyValueStore::open(d / "progress.db");
             s->setInt("coins", 3);
         },
         0, ""},
    };
    for (const auto& c : cases) {
        for (const char* cmd : {"list", "get"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + cmd);
            // A folder for each pair of row and command, so list and get both start from a fresh
            // state.
            const fs::path dataDir = dir / (std::string(c.name) + cmd);
            c.make(dataDir);
            // Taken after make and before the tool runs. It covers the whole test folder, so a
            // side file or a copy moved next to the data folder would show up too.
            const auto before = listing(dir);
            const std::string bytes = bytesOf(dataDir / "progress.db");
            std::vector<std::string> args = {cmd};
            if (std::string(cmd) == "get") args.push_back("coins");
            args.push_back("--data-dir=" + dataDir.string());
            Result r = runRaw(args);
            EXPECT_EQ(r.code, c.code) << r.err;
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
            EXPECT_EQ(listing(dir), before);
            EXPECT_EQ(bytesOf(dataDir / "progress.db"), bytes);
        }
    }
}

} // namespace
