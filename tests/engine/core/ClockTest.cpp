// Local dates and the injectable clock: whole-day differences, the texts the
// game stores, and a manual clock that adds 60 fps frames up exactly.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>

using engine::DateTime;
using engine::ManualClock;

namespace {

// Checks calendar arithmetic, text conversion and clock stepping against fixed times built from
// parts, where omitted time fields mean midnight. Most tests walk a table of inputs and expected
// results, and name the failing row through a trace or message. The clock tests start a manual
// clock at a known time, advance it by seconds and compare what it then reads, down to the
// millisecond.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::fromParts(y, mo, d, h, mi, s, ms);
}

// The expected count runs from the first time to the second, so it is negative when the second
// lies on an earlier day. Time of day plays no part: 09:00 to 23:59 on one date is 0.
struct DaysCase {
    DateTime from, to;
    int days;
};

TEST(DateTimeDays, WholeDayDifferences) {
    const DaysCase cases[] = {
        {at(2026, 3, 10, 9), at(2026, 3, 10, 23, 59), 0},
        {at(2026, 1, 31, 23, 59, 59, 999), at(2026, 2, 1), 1},   // a millisecond, but another day
        {at(2026, 2, 1, 0, 0, 1), at(2026, 1, 31, 23, 59), -1},
        {at(2023, 2, 28), at(2023, 3, 1), 1},
        {at(2024, 2, 28), at(2024, 3, 1), 2},                    // leap day
        {at(2000, 2, 28), at(2000, 3, 1), 2},                    // leap by 400
        {at(1900, 2, 28), at(1900, 3, 1), 1},                    // not leap by 100
        {at(2025, 12, 31, 22), at(2026, 1, 1, 1), 1},
        {at(2024, 1, 1), at(2025, 1, 1), 366},
        {at(2026, 3, 1), at(2025, 3, 1), -365},
        {at(1969, 12, 31, 12), at(1970, 1, 1), 1},                // before the epoch
        {at(2026, 4, 30), at(2026, 5, 31), 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toText() + " -> " + c.to.toText());
        EXPECT_EQ(DateTime::daysBetween(c.from, c.to), c.days);
    }
}

TEST(DateTimeText, StoredDateText) {
    EXPECT_EQ(at(2026, 12, 3, 17, 5).format("yyyy:MM:dd"), "2026:12:03");
    // Years are padded to four digits, so 987 becomes "0987".
    EXPECT_EQ(at(987, 1, 2).format("yyyy:MM:dd"), "0987:01:02");
    EXPECT_EQ(at(2026, 7, 4, 9, 8, 7, 6).toText(), "2026-07-04 09:08:07.006");
    // Case matters in a pattern: "MM" is the month and "mm" the minute. Characters that belong to
    // no field, such as "[x]", are copied through, and a time without milliseconds prints "000".
    EXPECT_EQ(at(2026, 7, 4, 9, 8, 7).format("HH:mm:ss fff [x]"), "09:08:07 000 [x]");
    // The stored day reads back as that day.
    EXPECT_EQ(DateTime::parse("2026:12:03"), at(2026, 12, 3));
}

TEST(DateTimeText, ParsesBackExactly) {
    const DateTime cases[] = {
        at(2026, 12, 23, 9, 30),  at(2024, 2, 29, 23, 59, 59, 999), at(1999, 12, 31, 0, 0, 0, 1),
        at(2026, 7, 4, 12, 34, 56, 789), at(1970, 1, 1), at(1965, 5, 6, 7, 8, 9, 10), at(2100, 3, 1, 1, 2, 3, 450),
    };
    for (const auto& d : cases) {
        SCOPED_TRACE(d.toText());
        const auto back = DateTime::parse(d.toText());
        // Must stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->milliseconds(), d.milliseconds());
    }
}

TEST(DateTimeText, ParsesTheOtherForms) {
    struct Form {
        const char* text;
        DateTime expected;
    };
    // Seconds may be left out and count as zero, one-digit months and days are accepted, and
    // blanks around the text are ignored. A fraction is read by place value, so ".5" is 500 ms and
    // not 5, while ".12345" gives 123 ms.
    const Form forms[] = {
        {"2026-12-23T09:30:00", at(2026, 12, 23, 9, 30)},
        {"2026-12-23T09:30", at(2026, 12, 23, 9, 30)},
        {"2026/1/2", at(2026, 1, 2)},
        {" 2026-01-02 ", at(2026, 1, 2)},
        {"2026-01-02 03:04:05.5", at(2026, 1, 2, 3, 4, 5, 500)},
        {"2026-01-02 03:04:05.12345", at(2026, 1, 2, 3, 4, 5, 123)},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.text);
        const auto got = DateTime::parse(f.text);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->toText(), f.expected.toText());
    }
}

TEST(DateTimeText, RejectsBadDates) {
    // Rows cover fields out of range, days the month lacks (29 February in 2026 and in 2100,
    // neither a leap year), a two-digit year, and texts that break off or run on: an hour without
    // minutes, a bare "T", a point without digits.
    const char* bad[] = {
        "",          "abc",        "2026",        "26-01-01",          "2026-13-01",        "2026-00-10",
        "2026-01-00", "2026-04-31", "2026-02-29",  "2100-02-29",        "2026-01-01 24:00",  "2026-01-01 10:60",
        "2026-01-01 10:00:60",    "2026-01-01 10", "2026-01-01x",      "2026-01-01 10:00:00.", "2026-01-01 10:00 junk",
        "2026--01-01", "2026-01-01T",
    };
    for (const char* t : bad) EXPECT_FALSE(DateTime::parse(t).has_value()) << '"' << t << '"';
}

TEST(DateTimeParts, FieldsAndWeekdays) {
    const DateTime d = at(2026, 12, 23, 14, 15, 16, 170);
    EXPECT_EQ(d.year(), 2026);
    EXPECT_EQ(d.month(), 12);
    EXPECT_EQ(d.day(), 23);
    EXPECT_EQ(d.hour(), 14);
    EXPECT_EQ(d.minute(), 15);
    EXPECT_EQ(d.second(), 16);
    EXPECT_EQ(d.millisecond(), 170);
    EXPECT_EQ(d.dayOfWeek(), 3); // a Wednesday
    EXPECT_EQ(at(1969, 12, 31).dayOfWeek(), 3);
    EXPECT_EQ(d.date(), at(2026, 12, 23));
    // 18:00 on this day is six hours before the epoch, a negative count of milliseconds. Cutting
    // it to a whole day must round down; rounding towards zero would give 1 January 1970.
    EXPECT_EQ(at(1969, 12, 31, 18).date(), at(1969, 12, 31));
    // Day 23 plus 10 runs past the 31 days of December into 2 January of the next year.
    EXPECT_EQ(d.addDays(10).format("yyyy:MM:dd"), "2027:01:02");
    EXPECT_DOUBLE_EQ(d.addSeconds(1.5).secondsSince(d), 1.5);
}

TEST(DurationText, MinutesAndHours) {
    EXPECT_EQ(engine::formatMinutesSeconds(0), "00:00");
    // 754 is 12 * 60 + 34. Negative input is shown as zero, and hours are not wrapped or cut at
    // two digits.
    EXPECT_EQ(engine::formatMinutesSeconds(754), "12:34");
    EXPECT_EQ(engine::formatMinutesSeconds(-5), "00:00");
    EXPECT_EQ(engine::formatHoursMinutesSeconds(3 * 3600 + 25 * 60 + 7), "03:25:07");
    EXPECT_EQ(engine::formatHoursMinutesSeconds(100 * 3600), "100:00:00");
}

TEST(ManualClockTime, FramesAddUpExactly) {
    const DateTime start = at(2026, 12, 23, 9, 30);
    // Frames per second, and how many frames make a whole number of milliseconds.
    const std::pair<int, int> rates[] = {{60, 3}, {30, 3}, {90, 9}, {144, 18}, {50, 1}};
    for (auto [fps, whole] : rates) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        ManualClock clock(start);
        // At each rate this loop covers one minute, which is why the clock must read 09:31
        // afterwards.
        for (int i = 1; i <= fps * 60; ++i) {
            clock.advance(1.0 / fps);
            // Only frames that end on a whole millisecond have an exact expected value. At 60 fps
            // 3 frames make 50 ms, and at 144 fps 18 frames make 125 ms.
            if (i % whole == 0) {
                ASSERT_EQ(clock.now().milliseconds() - start.milliseconds(), int64_t(i) * 1000 / fps) << "frame " << i;
            }
        }
        EXPECT_EQ(clock.now(), at(2026, 12, 23, 9, 31));
    }
    ManualClock clock(start);
    for (int i = 0; i < 3600; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now(), at(2026, 12, 23, 9, 31));
    clock.advance(86400.0);
    EXPECT_EQ(clock.now(), at(2026, 12, 24, 9, 31));
    clock.set(start);
    EXPECT_EQ(clock.now(), start);
    // Each step is shorter than a millisecond. Together they make 1.2 ms, so the clock reads 1 ms
    // later only if it carries the remainder from call to call; rounding each step alone would
    // leave it at 0.
    clock.advance(0.0004);
    clock.advance(0.0004);
    clock.advance(0.0004);
    EXPECT_EQ(clock.now().milliseconds() - start.milliseconds(), 1);
}

TEST(SystemClockTime, ReadsTheLocalTime) {
    engine::SystemClock sys;
    const DateTime a = sys.now();
    // The real time can't be predicted, so the test only bounds it from below.
    EXPECT_GE(a.year(), 2024);
    EXPECT_GE(sys.now(), a);
}

// Every time the clock can hold has a four-digit year, so its text reads back.
TEST(DateRange, TimesOutsideTheYearsOneTo9999AreClampedAndReadBack) {
    const DateTime first = at(1, 1, 1), last = at(9999, 12, 31, 23, 59, 59, 999);
    struct Case {
        const char* name;
        DateTime got, want;
    };
    // Finite values beyond either end stop at that end, while NaN and infinity leave the time as
    // it was, because they name no amount to move by.
    const Case cases[] = {
        {"far future by seconds", at(2026, 1, 1).addSeconds(1e300), last},
        {"far past by seconds", at(2026, 1, 1).addSeconds(-1e300), first},
        {"not a number", at(2026, 1, 1).addSeconds(std::nan("")), at(2026, 1, 1)},
        {"infinity", at(2026, 1, 1).addSeconds(INFINITY), at(2026, 1, 1)},
        {"one past the end", last.addSeconds(0.001), last},
        {"year 20000", at(20000, 1, 1), last},
        {"year 0", at(0, 6, 1), first},
        {"raw milliseconds", DateTime::fromMilliseconds(INT64_MAX), last},
        {"last day stays", at(9999, 12, 31), at(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want) << c.got.toText();
        ASSERT_TRUE(DateTime::parse(c.got.toText())) << c.got.toText();
        EXPECT_EQ(*DateTime::parse(c.got.toText()), c.got);
    }
    // Parsing refuses year 0, whereas building from parts moves it to the first valid day, as in
    // the table above.
    EXPECT_FALSE(DateTime::parse("0000-01-01")) << "year 0 is no date";
}

TEST(DateRange, AManualClockStopsAtTheEndsAndSaysSo) {
    ManualClock clock(DateTime::fromParts(9999, 12, 31, 23, 0, 0));
    // Empties the shared log so that the count below covers this test alone.
    engine::Log::clear();
    // About 31,700 years, far past the last valid time.
    clock.advance(1e12);
    EXPECT_EQ(clock.now(), DateTime::latest());
    clock.advance(1e12);
    // Two advances ran into the end, but only one line is logged, so a clock stuck there does not
    // fill the log.
    EXPECT_EQ(engine::Log::take().size(), 1u);
    clock.advance(-1e15);
    EXPECT_EQ(clock.now(), DateTime::earliest());
    clock.set(DateTime::fromParts(2026, 1, 1));
    // After being set to a valid time the clock moves normally again, with nothing left over from
    // the clamped advances.
    clock.advance(1.5);
    EXPECT_EQ(clock.now(), DateTime::fromParts(2026, 1, 1, 0, 0, 1, 500));
}

} // namespace
