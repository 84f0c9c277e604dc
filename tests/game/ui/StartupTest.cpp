/*
 * Checks when a reminder notification is scheduled, rewritten or cancelled as the application
 * loses focus, regains it or quits, and that start-up brings up adverts and analytics. The
 * reminder tests share one fixture: a component is added, focus or quit events are sent, and the
 * records the services kept are compared as short strings. Reading those records also empties
 * them, so each check sees just what happened since the last one. The final two tests build their
 * own worlds and wait for the analytics check before reading its outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalNotificationService.h"
#include "engine/services/Services.h"
#include "engine/ui/Strings.h"
#include "game/ui/Init.h"
#include "game/ui/InitNotification.h"

namespace {

using engine::NotificationRecord;

// Goes through the real parser, so the fixture's tables obey the same format as content files. The
// arguments are pasted into the JSON unescaped: a quote or backslash in one would break it.
engine::StringTable table(const std::string& language, const std::string& title, const std::string& body) {
    engine::StringTable t;
    engine::ContentProblems p;
    const std::string json = R"({"language": ")" + language + R"(", "name": ")" + language +
                             R"(", "strings": {"reminder.title": ")" + title + R"(", "reminder.body": ")" + body +
                             R"(", "other.body": "Other"}})";
    EXPECT_TRUE(engine::StringTable::parse(language + ".json", json, t, p));
    return t;
}

// The first scene's reminder component in a world with a manual clock,
// services that keep nothing on disk, and an English and a German table.
struct Reminder : ::testing::Test {
    engine::World world;
    // Borrowed: the world owns the clock once SetUp has handed it over.
    engine::ManualClock* clock = nullptr;
    engine::Services* services = nullptr;

    void SetUp() override {
        auto c = std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 5, 1, 9, 0, 0));
        // Taken before the move, which leaves c null.
        clock = c.get();
        world.setClock(std::move(c));
        services = &world.system<engine::Services>();
        std::vector<engine::StringTable> tables;
        tables.push_back(table("en", "Game Title", "Notification body"));
        tables.push_back(table("de", "Spieltitel", "Mitteilung"));
        world.system<engine::Localization>().setTables(std::move(tables));
    }
    // The step also removes the new object when another instance is already alive, so the returned
    // pointer must not be used after adding a duplicate.
    InitNotification* add(const std::string& name = "InitNotification") {
        auto* n = world.createObject(name)->addComponent<InitNotification>();
        world.step(1.0 / 60); // first enabled: before the first frame
        return n;
    }
    // Takes the records out; a second call straight after returns nothing.
    std::vector<NotificationRecord> records() { return services->journal().takeNotifications(); }
    // Gives, for example, "schedule Game Title / Notification body / 60". The cast drops any
    // fraction of a second.
    static std::string describe(const NotificationRecord& r) {
        return r.action + " " + r.title + " / " + r.body + " / " + std::to_string(static_cast<int>(r.delaySeconds));
    }
    static std::vector<std::string> describe(const std::vector<NotificationRecord>& rs) {
        std::vector<std::string> out;
        for (auto& r : rs) out.push_back(describe(r));
        return out;
    }
};

TEST_F(Reminder, LosingFocusSchedulesTheReminderWithTheDefaultTextsOneMinuteAhead) {
    add();
    EXPECT_TRUE(services->localNotifications()->isInitialized());
    world.sendApplicationFocus(false);
    EXPECT_EQ(describe(records()), (std::vector<std::string>{"schedule Game Title / Notification body / 60"}));
    auto pending = services->notifications().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].smallIcon, "icon_0");
    EXPECT_EQ(pending[0].largeIcon, "icon_1");
    EXPECT_EQ(pending[0].customData, "From Notification");
    EXPECT_EQ(pending[0].dueAt, clock->now().addSeconds(60));
}

TEST_F(Reminder, TheSceneSetsTextsAndMinutes) {
    auto* n = add();
    n->bodyId = {"other.body"};
    // Set after the component's first step and still honoured, because the values are read when
    // focus is lost: 5 minutes become 300 seconds.
    n->minute = 5;
    world.sendApplicationFocus(false);
    EXPECT_EQ(describe(records()), (std::vector<std::string>{"schedule Game Title / Other / 300"}));
}

TEST_F(Reminder, TextsComeInTheLanguageShownAndFollowASwitchWhilePending) {
    add();
    auto& loc = world.system<engine::Localization>();
    ASSERT_TRUE(loc.setLanguage("de"));
    EXPECT_TRUE(records().empty()); // nothing pending: nothing to schedule again
    world.sendApplicationFocus(false);
    EXPECT_EQ(describe(records()), (std::vector<std::string>{"schedule Spieltitel / Mitteilung / 60"}));
    // Kept before the clock moves, to prove later that a language switch does not start the minute
    // afresh.
    const engine::DateTime due = clock->now().addSeconds(60);

    // Switched while one is pending: the same moment, in the new language.
    clock->advance(20);
    ASSERT_TRUE(loc.setLanguage("en"));
    // The cancel record repeats the delay first asked for, 60, while the new one carries what is
    // left: 60 - 20 = 40.
    EXPECT_EQ(describe(records()), (std::vector<std::string>{"cancel Spieltitel / Mitteilung / 60",
                                                             "schedule Game Title / Notification body / 40"}));
    auto pending = services->notifications().pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].dueAt, due);
    EXPECT_EQ(pending[0].smallIcon, "icon_0");
    EXPECT_EQ(pending[0].customData, "From Notification");

    // Past its moment it counts as shown and is not brought back.
    clock->advance(45);
    ASSERT_TRUE(loc.setLanguage("de"));
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(services->notifications().pending().empty());
}

TEST_F(Reminder, RegainingFocusWithinTheDelayCancelsTheReminder) {
    add();
    world.sendApplicationFocus(false);
    clock->advance(30);
    world.sendApplicationFocus(true);
    EXPECT_EQ(describe(records()), (std::vector<std::string>{"schedule Game Title / Notification body / 60",
                                                             "cancel Game Title / Notification body / 60"}));
    EXPECT_TRUE(services->notifications().pending().empty());

    // Away longer than the delay: the reminder was shown, nothing is left to cancel.
    world.sendApplicationFocus(false);
    clock->advance(61);
    world.sendApplicationFocus(true);
    EXPECT_EQ(describe(records()), (std::vector<std::string>{"schedule Game Title / Notification body / 60"}));
    EXPECT_TRUE(services->notifications().pending().empty());
}

// Focus loss and quit each schedule on their own, and the second reminder does not replace the
// first, so both stay pending.
TEST_F(Reminder, QuittingStraightAfterLosingFocusSchedulesTwoIdenticalReminders) {
    add();
    world.sendApplicationFocus(false);
    world.sendApplicationQuit();
    const std::string one = "schedule Game Title / Notification body / 60";
    EXPECT_EQ(describe(records()), (std::vector<std::string>{one, one}));
    EXPECT_EQ(services->notifications().pending().size(), 2u);
}

TEST_F(Reminder, ADuplicateDestroysItselfAndTheFirstSurvivesSceneChanges) {
    InitNotification* first = add("first");
    EXPECT_EQ(InitNotification::instance.get(), first);
    add("second");
    EXPECT_EQ(world.findIncludingInactive("second"), nullptr);
    EXPECT_EQ(InitNotification::instance.get(), first);

    world.unloadScene();
    EXPECT_TRUE(InitNotification::instance.alive());
    // Thrown away, so that the count below covers the next focus loss alone.
    records();
    // Only the survivor schedules.
    world.sendApplicationFocus(false);
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(Reminder, ACopyInTheSameFrameAsTheFirstDoesNothingBeforeItGoes) {
    // Not through add(), which steps the world and would remove the copy before the focus event
    // could reach it.
    world.createObject("first")->addComponent<InitNotification>();
    world.createObject("second")->addComponent<InitNotification>();
    // Both are still there until the end of the frame; the copy must stay quiet.
    world.sendApplicationFocus(false);
    EXPECT_EQ(records().size(), 1u);
    world.step(1.0 / 60);
    EXPECT_EQ(world.findIncludingInactive("second"), nullptr);
}

TEST(Init, StartsTheAdvertsAndEnablesAnalyticsWhenItsCheckCompletes) {
    engine::World world;
    auto& services = world.system<engine::Services>();
    world.createObject("Init")->addComponent<Init>();
    EXPECT_TRUE(services.ads().isInitialized());
    // The check may still be running when addComponent returns, so its result is read only after
    // this wait.
    services.localAnalytics()->waitForChecks();
    EXPECT_TRUE(services.analytics().collectionEnabled());
}

TEST(Init, AFailedAnalyticsCheckStillEnablesCollectionAndLogsTheStatus) {
    engine::World world;
    engine::ServiceSettings settings;
    settings.dataDir = std::filesystem::temp_directory_path() / "br no such folder" / "deeper";
    // Provided before Init is added, so that Init finds these settings in place when it starts.
    auto& services = world.provide(std::make_unique<engine::Services>(world, settings));
    // Drops lines logged earlier, which could otherwise satisfy the search for the status.
    engine::Log::clear();
    world.createObject("Init")->addComponent<Init>();
    services.localAnalytics()->waitForChecks();
    EXPECT_TRUE(services.analytics().collectionEnabled());
    bool named = false;
    for (auto& line : engine::Log::take()) named = named || line.find("status 1") != std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
