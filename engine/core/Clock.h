#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local date and time, to the millisecond, with no time zone: the game
// only ever compares local times with each other.
class DateTime {
public:
    DateTime() = default;
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    // Times before 0001-01-01 or after 9999-12-31 23:59:59.999 are clamped to
    // those ends, so every time has a date text that parse() reads back.
    static DateTime fromMilliseconds(int64_t msSinceEpoch);
    static const DateTime& earliest();
    static const DateTime& latest();

    int year() const;
    int month() const;  // 1..12
    int day() const;    // 1..31
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int dayOfWeek() const; // 0 = Sunday

    int64_t milliseconds() const { return m_ms; }
    DateTime date() const;                 // midnight of the same day
    DateTime addSeconds(double s) const; // clamped to earliest()..latest(); a non-finite s changes nothing
    DateTime addDays(int days) const { return addSeconds(86400.0 * days); }
    double secondsSince(const DateTime& earlier) const { return (m_ms - earlier.m_ms) / 1000.0; }

    // Whole calendar days from `from` to `to` (dates only; negative when earlier).
    static int daysBetween(const DateTime& from, const DateTime& to);

    // Pattern letters: yyyy, MM, dd, HH, mm, ss, fff; anything else is copied.
    std::string format(std::string_view pattern) const;
    // The default date-and-time text, "yyyy-MM-dd HH:mm:ss.fff"; parse() reads it back exactly.
    std::string toText() const { return format("yyyy-MM-dd HH:mm:ss.fff"); }
    // General parse: "yyyy-MM-dd[ HH:mm[:ss[.fff]]]" with '-', ':' or '/' between the date
    // parts and ' ' or 'T' before the time. Empty when the text is not a valid date.
    static std::optional<DateTime> parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    int64_t m_ms = 0; // milliseconds since 1970-01-01 00:00 local
};

// "mm:ss" from whole seconds, each at least two digits.
std::string formatMinutesSeconds(int totalSeconds);
// "hh:mm:ss" from whole seconds, each at least two digits.
std::string formatHoursMinutesSeconds(int totalSeconds);

// The local clock. The desktop reads the system clock; tests and scripts use
// a manual one they set and advance.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    // The same instant in UTC, for lengths of time that a daylight-saving
    // change must not stretch or shrink.
    virtual DateTime utcNow() const = 0;
    // Simulated time passing with the frames (ignored by the system clock).
    virtual void advance(double seconds) {}
};

class SystemClock : public Clock {
public:
    DateTime now() const override;
    DateTime utcNow() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime start = DateTime::fromParts(2026, 1, 1)) : m_now(start) {}
    DateTime now() const override { return m_now; }
    DateTime utcNow() const override { return m_now.addSeconds(-m_utcOffset); }
    void set(DateTime t) { m_now = t; m_carry = 0; }
    // Local time minus UTC, in seconds (0 unless set: local time is UTC).
    void setUtcOffset(int seconds) { m_utcOffset = seconds; }
    void advance(double seconds) override;

private:
    DateTime m_now;
    int m_utcOffset = 0;
    double m_carry = 0; // sub-millisecond remainder, so 60 fps frames add up exactly
    bool m_clampLogged = false;
};

} // namespace engine
