/*
 * Runs the local analytics service against real files in a temporary folder, with a journal and a
 * counting clock. An event logged before collection is decided is held; once collection is enabled
 * events are appended as JSON lines, and while it is disabled they reach the journal alone. The
 * dependency check may call back from another thread, so each test waits on a future or
 * waitForChecks() before reading its result. Further tests cover targets that cannot be written
 * and files whose last line was cut short.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <thread>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/core/Background.h"
#include "engine/core/Log.h"
#include "engine/services/LocalAnalyticsService.h"

namespace {

using engine::LocalAnalyticsService;

// getline gives no extra empty entry for the final line break, so the size equals the number of
// events. An event name containing a line break still takes one line, because JSON escapes it. A
// file that cannot be opened gives an empty list.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct Analytics : ::testing::Test {
    TempDir dir;
    engine::ServiceJournal journal;
    // Built from dir, so it has to stay declared below it: members are initialized in declaration
    // order.
    std::filesystem::path file = dir.path / "analytics.jsonl";
    int clock = 0;
    // Each call gives a new value, t1, t2 and so on, so a stored time tells which reading of the
    // clock it came from.
    std::function<std::string()> now = [this] { return "t" + std::to_string(++clock); };
};

TEST_F(Analytics, TheDependencyCheckCompletesOffTheMainThreadAndMayEnableCollection) {
    if (!engine::kHasThreads) GTEST_SKIP() << "this build has no threads: the check runs in place";
    LocalAnalyticsService analytics(journal, file, now);
    std::promise<std::pair<int, std::thread::id>> result;
    // The start-up pattern: the callback touches only the service.
    analytics.checkDependencies([&](int status) {
        // Comes before set_value, so collection is already enabled when the main thread wakes up.
        analytics.setCollectionEnabled(true);
        result.set_value({status, std::this_thread::get_id()});
    });
    auto f = result.get_future();
    // The limit turns a callback that never comes into a failed test; get() on its own would block
    // for ever.
    ASSERT_EQ(f.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    auto [status, thread] = f.get();
    EXPECT_EQ(status, engine::AnalyticsService::Available);
    EXPECT_NE(thread, std::this_thread::get_id());
    // The future is ready at set_value, when the callback may not have returned yet; this waits
    // for the check itself to end.
    analytics.waitForChecks();
    EXPECT_TRUE(analytics.collectionEnabled());
}

TEST_F(Analytics, TheCheckReportsStorageThatCannotBeWritten) {
    LocalAnalyticsService analytics(journal, dir.path / "missing folder" / "analytics.jsonl", now);
    // Atomic because the check may write it from another thread; -1 stands until the callback has
    // run.
    std::atomic<int> status{-1};
    analytics.checkDependencies([&](int s) { status = s; });
    analytics.waitForChecks();
    EXPECT_EQ(status.load(), engine::AnalyticsService::UnavailableStorage);
}

TEST_F(Analytics, EventsAreAppendedAsJsonLinesInOrderOnceCollectionIsEnabled) {
    {
        LocalAnalyticsService analytics(journal, file, now);
        // Logged before the check finished: held, not lost.
        analytics.logEvent("Level_01");
        EXPECT_FALSE(std::filesystem::exists(file));
        analytics.setCollectionEnabled(true);
        analytics.logEvent("odd \"name\"\nwith a line break");
    }
    {
        // A second service on the same file must add to it, so the two lines of the first one stay
        // in front of Level_02.
        LocalAnalyticsService again(journal, file, now);
        again.setCollectionEnabled(true);
        again.logEvent("Level_02");
        // Disabled: nothing more is written, but the request is still journaled.
        again.setCollectionEnabled(false);
        again.logEvent("Level_03");
    }
    auto written = lines(file);
    // Four events were logged but three are in the file: Level_03 came after disabling and shows
    // up only in the journal checked below.
    ASSERT_EQ(written.size(), 3u);
    std::vector<std::string> events;
    for (auto& l : written) {
        auto j = nlohmann::json::parse(l);
        events.push_back(j["event"]);
        EXPECT_TRUE(j["time"].is_string());
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Level_01", "odd \"name\"\nwith a line break", "Level_02"}));
    // t1 is the clock's first reading, so neither the constructor nor enabling may read the clock
    // before logEvent does.
    EXPECT_EQ(nlohmann::json::parse(written[0])["time"], "t1") << "the time of the request, not of the write";
    EXPECT_EQ(engine::ServiceJournal::toJson(journal.takeAnalytics()).dump(),
              R"(["Level_01","odd \"name\"\nwith a line break","Level_02","Level_03"])");
}

TEST_F(Analytics, DisablingBeforeDecidingDropsTheHeldEvents) {
    LocalAnalyticsService analytics(journal, file, now);
    analytics.logEvent("Level_01");
    // Saying no is a decision too: it discards what was held, and enabling afterwards starts from
    // the next event.
    analytics.setCollectionEnabled(false);
    analytics.setCollectionEnabled(true);
    analytics.logEvent("Level_02");
    auto written = lines(file);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(written[0])["event"], "Level_02");
}

TEST_F(Analytics, AnUnwritableFileIsReportedOnce) {
    LocalAnalyticsService analytics(journal, dir.path / "missing folder" / "analytics.jsonl", now);
    analytics.setCollectionEnabled(true);
    // Cleared after enabling, so the one line expected belongs to the two events: the first failed
    // append is reported, the second stays quiet.
    engine::Log::clear();
    analytics.logEvent("a");
    analytics.logEvent("b");
    auto log = engine::Log::take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("missing folder"), std::string::npos);
}

// A pipe that nobody reads is refused, not waited on: the game's start hung
// in the storage check and at the first event.
TEST_F(Analytics, APipeWithNoReaderIsReportedNotWaitedOn) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the browser's file system has no pipes";
#endif
    // The mode lets the owner read and write, so permissions are not what makes the pipe
    // unavailable; the missing reader is.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    LocalAnalyticsService analytics(journal, file, now);
    std::atomic<int> status{-1};
    analytics.checkDependencies([&](int s) { status = s; });
    analytics.waitForChecks();
    EXPECT_EQ(status.load(), engine::AnalyticsService::UnavailableStorage);
    analytics.setCollectionEnabled(true);
    engine::Log::clear();
    analytics.logEvent("a");
    auto log = engine::Log::take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("nobody reads"), std::string::npos) << log[0];
}

// A game killed in the middle of an append leaves a last line without its
// end: the next run drops it (saying so) and appends on a line of its own;
// whole lines before it stay as they were.
TEST_F(Analytics, ALastLineCutShortIsSkippedAndTheNextEventStartsItsOwnLine) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<std::string> kept; // lines expected before the new event
        bool warned;
    };
    const std::string whole = R"({"event":"Level_01","time":"t"})";
    // In the case that uses this line, 5000 bytes follow the last line break, so the end of the
    // last whole line lies far from the end of the file.
    const std::string bigLine = R"({"event":")" + std::string(9000, 'x') + R"(","time":"t"})";
    const Case cases[] = {
        {"torn after a whole line", whole + "\n" + R"({"event":"Lev)", {whole}, true},
        {"torn after a line longer than a block", bigLine + "\n" + std::string(5000, 'y'), {bigLine}, true},
        {"torn first line", R"({"eve)", {}, true},
        {"whole lines", whole + "\n", {whole}, false},
        {"empty file", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // the service opens it; trunc removes the previous case's content.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before;
        engine::Log::clear();
        {
            LocalAnalyticsService analytics(journal, file, now);
            analytics.setCollectionEnabled(true);
            analytics.logEvent("Level_02");
            analytics.logEvent("Level_03");
        }
        auto log = engine::Log::take();
        // Looks for one line holding both the file name and the reason, so other log lines do not
        // upset the check.
        const bool warned = std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("analytics.jsonl") != std::string::npos && l.find("incomplete") != std::string::npos;
        });
        EXPECT_EQ(warned, c.warned);
        auto written = lines(file);
        // The kept lines plus the two new events. For the torn first line nothing is kept, so the
        // file has two lines and Level_02 is at index 0.
        ASSERT_EQ(written.size(), c.kept.size() + 2);
        for (size_t i = 0; i < c.kept.size(); ++i) EXPECT_EQ(written[i], c.kept[i]);
        EXPECT_EQ(nlohmann::json::parse(written[c.kept.size()])["event"], "Level_02");
        EXPECT_EQ(nlohmann::json::parse(written[c.kept.size() + 1])["event"], "Level_03");
    }
}

} // namespace
