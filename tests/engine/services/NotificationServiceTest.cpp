/*
 * Exercises the local notification service, which keeps its pending reminders in a JSON file and
 * journals what it schedules and cancels. Time is a fixture value that moves only when a test
 * moves it, and a restart is played by calling start() again on the same file. Several tests first
 * put something unusual at that path, such as damaged text, a device, a pipe or odd ids, and then
 * check the pending list, the log and what became of the file. That content has to be in place
 * before start().
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>

#include <fstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/services/LocalNotificationService.h"

namespace {

using engine::DateTime;
using engine::LocalNotificationService;

struct Notifications : ::testing::Test {
    TempDir dir;
    // Uses dir, so it must stay declared after it.
    std::filesystem::path file = dir.path / "notifications.json";
    engine::ServiceJournal journal;
    // The service reads this through a lambda holding the fixture's pointer, so assigning a new
    // value moves the time of services that are already running.
    DateTime clock = DateTime::fromParts(2026, 3, 1, 12, 0, 0);

    std::unique_ptr<LocalNotificationService> start() {
        return std::make_unique<LocalNotificationService>(journal, file, [this] { return clock; });
    }
    void reminder(LocalNotificationService& n, const std::string& title, double delay) {
        n.schedule(title, "Come back", delay, "icon_0", "icon_1", "From Notification");
    }
    // Reduces each record to text such as "schedule first", so a whole sequence can be compared in
    // one expectation, order included.
    static std::vector<std::string> actions(const std::vector<engine::NotificationRecord>& records) {
        std::vector<std::string> out;
        for (auto& r : records) out.push_back(r.action + " " + r.title);
        return out;
    }
};

TEST_F(Notifications, ScheduledRemindersSurviveARestartAndAreCancelledOnInitialize) {
    {
        auto n = start();
        n->initialize(true);
        reminder(*n, "first", 60);
        reminder(*n, "second", 60);
    }
    // Saving must leave no temporary file behind next to the real one.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    auto n = start();
    auto pending = n->pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].title, "first");
    EXPECT_EQ(pending[0].body, "Come back");
    EXPECT_EQ(pending[0].smallIcon, "icon_0");
    EXPECT_EQ(pending[0].largeIcon, "icon_1");
    EXPECT_EQ(pending[0].customData, "From Notification");
    // The due time has to come back from the file unchanged: 12:00:00 plus 60 seconds is 12:01:00.
    EXPECT_EQ(pending[0].dueAt, clock.addSeconds(60));
    EXPECT_NE(pending[0].id, pending[1].id);

    // Without cancelling, a restart keeps them.
    n->initialize(false);
    EXPECT_EQ(n->pending().size(), 2u);
    n->initialize(true);
    EXPECT_TRUE(n->pending().empty());
    // Another service reads the file afresh, which shows that the cancelling was saved and not
    // just done in memory.
    EXPECT_TRUE(start()->pending().empty());
    // The journal is shared by all the services of this test, yet loading the file and
    // initialize(false) add nothing to it.
    EXPECT_EQ(actions(journal.takeNotifications()),
              (std::vector<std::string>{"schedule first", "schedule second", "cancel first", "cancel second"}));
}

TEST_F(Notifications, ARemindersWhoseTimeCameIsShownNotCancelled) {
    auto n = start();
    reminder(*n, "soon", 60);
    reminder(*n, "later", 600);
    // Takes the two schedule records out, so the later check sees only what initialize() adds.
    journal.takeNotifications();
    // At 120 seconds the 60-second reminder is due and the 600-second one is not, so
    // initialize(true) has one of each to deal with.
    clock = clock.addSeconds(120);
    engine::Log::clear();
    n->initialize(true);
    EXPECT_EQ(actions(journal.takeNotifications()), (std::vector<std::string>{"cancel later"}));
    EXPECT_EQ(engine::Log::take(), (std::vector<std::string>{"notification shown: soon"}));
}

TEST_F(Notifications, RecordsCarryTitleBodyAndDelayAsTheReportShowsThem) {
    auto n = start();
    n->schedule("Game Title", "Notification body", 60, "icon_0", "icon_1", "From Notification");
    // Icons and custom data are left out of this JSON, the delay appears as 60 and not 60.0, and
    // the key order is part of the comparison.
    EXPECT_EQ(engine::ServiceJournal::toJson(journal.takeNotifications()).dump(),
              R"([{"action":"schedule","title":"Game Title","body":"Notification body","delaySeconds":60}])");
}

TEST_F(Notifications, ADamagedFileIsReportedMovedAsideAndTheListStartsEmpty) {
    // The texts go from ones that do not parse, through a number too large for a double and wrong
    // shapes, to records with missing fields or an unreadable date. One bad record is enough to
    // have the whole file set aside.
    const char* cases[] = {
        "",
        "{ not json",
        R"({"pending": [{"id": 1e999}]})",
        R"([1, 2])",
        R"({"pending": {}})",
        R"({"pending": [{"id": 1, "title": "t"}]})",
        R"({"pending": [{"id": 1, "title": "t", "body": "b", "delaySeconds": 60, "smallIcon": "", "largeIcon": "",
            "customData": "", "scheduledAt": "yesterday", "dueAt": "2026-03-01 12:01:00.000"}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        { std::ofstream(file) << text; }
        engine::Log::clear();
        auto n = start();
        EXPECT_TRUE(n->pending().empty());
        auto log = engine::Log::take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("damaged"), std::string::npos) << log[0];
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
        // It works on from there.
        reminder(*n, "fresh", 60);
        // A new service finds the reminder, so saving works again at the original path after the
        // damaged file was moved away.
        EXPECT_EQ(start()->pending().size(), 1u);
        std::filesystem::remove(file);
    }
}

// A reminders file that is not a regular file is read as nothing, said once
// with its name, and left where it is: a link to /dev/zero or /dev/full
// never ends (the start hung reading it), a pipe may never answer.
TEST_F(Notifications, AFileThatIsNotRegularIsRefusedNotReadForEver) {
    struct Case {
        const char* name;
        // Returns void, which the pipe case needs: ASSERT_EQ leaves the enclosing function with a
        // plain return.
        std::function<void(const std::filesystem::path&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"link to /dev/zero", [](auto& f) { std::filesystem::create_symlink("/dev/zero", f); }, "device"},
        {"link to /dev/full", [](auto& f) { std::filesystem::create_symlink("/dev/full", f); }, "device"},
        {"pipe", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "pipe"},
        {"folder", [](auto& f) { std::filesystem::create_directory(f); }, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if defined(__EMSCRIPTEN__)
        // The browser's file system has folders, but no such devices or pipes.
        if (std::string(c.said) != "folder") continue;
#endif
        c.make(file);
        engine::Log::clear();
        auto n = start();
        EXPECT_TRUE(n->pending().empty());
        auto log = engine::Log::take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.said), std::string::npos) << log[0];
        // Unlike a damaged regular file, this one is not moved aside.
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".damaged"));
        EXPECT_FALSE(std::filesystem::is_regular_file(file));
        // Removes the link and not the device it points to. For the folder case it works only
        // while the folder is empty, so the service must have put nothing in it.
        std::filesystem::remove(file);
    }
}

// A regular file over the size limit is damaged: moved aside like any other.
TEST_F(Notifications, AFileOverTheLimitIsMovedAsideUnread) {
    { std::ofstream(file) << R"({"pending": [)"; }
    // Extends the file to one byte over the limit without the test having to write that much; the
    // added bytes read as zeros.
    std::filesystem::resize_file(file, engine::JsonReader::kMaxBytes + 1);
    engine::Log::clear();
    auto n = start();
    EXPECT_TRUE(n->pending().empty());
    auto log = engine::Log::take();
    ASSERT_EQ(log.size(), 1u);
    // The text is also invalid JSON, so a message about the size shows that the limit is what
    // stopped it.
    EXPECT_NE(log[0].find("larger than"), std::string::npos) << log[0];
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
}

// A save that fails (here the file is a link to a device that is always
// full) says so, naming the file, and keeps no descriptor open: every
// reminder saves, so a leak would add up.
TEST_F(Notifications, ASaveThatFailsSaysSoAndKeepsNoDescriptorOpen) {
    // Walking the directory opens a descriptor of its own, but it does so in both counts alike, so
    // they can be compared directly.
    auto openDescriptors = [] {
        size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    auto n = start();
    // Created after start(), so loading does not meet the device and the log holds only the failed
    // saves.
    std::filesystem::create_symlink("/dev/full", file);
    engine::Log::clear();
    const size_t before = openDescriptors();
    reminder(*n, "lost", 60);
    reminder(*n, "lost again", 60);
    EXPECT_EQ(openDescriptors(), before);
    const auto log = engine::Log::take();
    // One line for each failed save, unlike the analytics file, which is reported once.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find(file.string()), std::string::npos) << log[0];
}

TEST_F(Notifications, ANegativeDelayShowsAtOnce) {
    auto n = start();
    reminder(*n, "now", -5);
    // The negative delay counts as zero: the reminder is due at 12:00:00, not at 11:59:55.
    EXPECT_EQ(n->pending()[0].dueAt, clock);
}

TEST_F(Notifications, IdsOutOfRangeAreRenumberedNotWrapped) {
    {
        // One id is the largest 32-bit int, one is negative, and 999999999 is the highest value
        // allowed below, so simply counting on from any of the high ones would leave the range or
        // overflow.
        std::ofstream(file) << R"({"pending": [
            {"id": 2147483647, "title": "max", "body": "b", "delaySeconds": 60, "smallIcon": "", "largeIcon": "",
             "customData": "", "scheduledAt": "2026-03-01 12:00:00.000", "dueAt": "2026-03-01 13:00:00.000"},
            {"id": -5, "title": "negative", "body": "b", "delaySeconds": 60, "smallIcon": "", "largeIcon": "",
             "customData": "", "scheduledAt": "2026-03-01 12:00:00.000", "dueAt": "2026-03-01 13:00:00.000"},
            {"id": 999999999, "title": "high", "body": "b", "delaySeconds": 60, "smallIcon": "", "largeIcon": "",
             "customData": "", "scheduledAt": "2026-03-01 12:00:00.000", "dueAt": "2026-03-01 13:00:00.000"}]})";
    }
    engine::Log::clear();
    auto n = start();
    reminder(*n, "fresh", 60);
    reminder(*n, "fresher", 60);
    const auto pending = n->pending();
    // Three from the file and the two just scheduled.
    ASSERT_EQ(pending.size(), 5u) << "a reminder with an odd id is kept";
    std::set<int> ids;
    for (auto& r : pending) {
        EXPECT_GE(r.id, 1) << r.title;
        EXPECT_LT(r.id, 1'000'000'000) << r.title;
        ids.insert(r.id);
    }
    // The set drops duplicates, so equal sizes mean that no renumbered or new id collides with
    // another.
    EXPECT_EQ(ids.size(), pending.size()) << "ids stay distinct";
    // Joined into one text because the message may be on any line and the number of lines is not
    // fixed here.
    std::string log;
    for (auto& line : engine::Log::take()) log += line + "\n";
    EXPECT_NE(log.find("renumbered"), std::string::npos) << log;
}

} // namespace
