/*
 * Keeps a date and time as one count of milliseconds since 1970 and works out the calendar fields
 * from it on demand. Parts and parsed text are turned into that count by way of
 * fromMilliseconds(), whose clamp keeps the year within 1 to 9999. The field readers and format()
 * split the count into a day number and a time of day, rounding down so that times before 1970
 * work too. The system clock fills the count from the platform, while the manual clock moves its
 * own and carries fractions of a millisecond between calls.
 */
#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year, and January and
    // February belong to the year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306
    // and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps in unsigned arithmetic and still gives March 0 up to February 11. (153 * n + 2)
    // / 5 is then the number of days before month n: 0, 31, 61 and so on.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int y;
    unsigned m, d;
};
Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(y + (m <= 2)), m, d};
}

// Rounds towards minus infinity, where plain division rounds towards zero: -1 ms belongs to day
// -1, not day 0. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// m must be 1 to 12, as it indexes the table; parse() checks the month before it calls this.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}
} // namespace

// The range whose dates have four-digit years.
namespace {
constexpr int64_t kFirstMs = daysFromCivil(1, 1, 1) * kMsPerDay;
// One millisecond before the midnight that ends 9999-12-31.
constexpr int64_t kLastMs = (daysFromCivil(9999, 12, 31) + 1) * kMsPerDay - 1;
} // namespace

DateTime DateTime::fromMilliseconds(int64_t ms) {
    DateTime d;
    d.m_ms = std::clamp(ms, kFirstMs, kLastMs);
    return d;
}

const DateTime& DateTime::earliest() {
    static const DateTime d = fromMilliseconds(kFirstMs);
    return d;
}

const DateTime& DateTime::latest() {
    static const DateTime d = fromMilliseconds(kLastMs);
    return d;
}

// The parts are summed without range checks, so hour 24 lands on the next day's midnight; parse()
// rejects such values beforehand.
DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    year = std::clamp(year, -1000000, 1000000);  // far outside the range, and no overflow below
    return fromMilliseconds(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kMsPerDay +
                            ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond);
}

int DateTime::year() const { return civilFromDays(floorDiv(m_ms, kMsPerDay)).y; }
int DateTime::month() const { return static_cast<int>(civilFromDays(floorDiv(m_ms, kMsPerDay)).m); }
int DateTime::day() const { return static_cast<int>(civilFromDays(floorDiv(m_ms, kMsPerDay)).d); }
// Lies in 0 to 86399999 for times before 1970 as well, so the fields taken from it are not
// negative.
static int64_t msOfDay(int64_t ms) { return ms - floorDiv(ms, kMsPerDay) * kMsPerDay; }
int DateTime::hour() const { return static_cast<int>(msOfDay(m_ms) / 3600000); }
int DateTime::minute() const { return static_cast<int>(msOfDay(m_ms) / 60000 % 60); }
int DateTime::second() const { return static_cast<int>(msOfDay(m_ms) / 1000 % 60); }
int DateTime::millisecond() const { return static_cast<int>(msOfDay(m_ms) % 1000); }
int DateTime::dayOfWeek() const {
    const int64_t days = floorDiv(m_ms, kMsPerDay);
    // Adding 7 lifts a negative remainder: day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
}

DateTime DateTime::date() const { return fromMilliseconds(floorDiv(m_ms, kMsPerDay) * kMsPerDay); }

DateTime DateTime::addSeconds(double s) const {
    if (!std::isfinite(s)) return *this;
    // In double first: a huge s must clamp, not overflow the conversion.
    const double ms = std::clamp(static_cast<double>(m_ms) + s * 1000.0, static_cast<double>(kFirstMs),
                                 static_cast<double>(kLastMs));
    return fromMilliseconds(std::llround(ms));
}

int DateTime::daysBetween(const DateTime& from, const DateTime& to) {
    // Counts midnights crossed, not elapsed hours: 23:59 to 00:01 the next day is 1.
    return static_cast<int>(floorDiv(to.m_ms, kMsPerDay) - floorDiv(from.m_ms, kMsPerDay));
}

std::string DateTime::format(std::string_view p) const {
    const Civil c = civilFromDays(floorDiv(m_ms, kMsPerDay));
    std::string out;
    char buf[16];
    for (size_t i = 0; i < p.size();) {
        // Near the end substr gives a piece shorter than the token, which then does not match, so
        // the tail is copied. Case counts: MM is the month and mm the minute.
        auto starts = [&](std::string_view tok) { return p.substr(i, tok.size()) == tok; };
        if (starts("yyyy")) { std::snprintf(buf, sizeof buf, "%04d", c.y); out += buf; i += 4; }
        else if (starts("MM")) { std::snprintf(buf, sizeof buf, "%02u", c.m); out += buf; i += 2; }
        else if (starts("dd")) { std::snprintf(buf, sizeof buf, "%02u", c.d); out += buf; i += 2; }
        else if (starts("HH")) { std::snprintf(buf, sizeof buf, "%02d", hour()); out += buf; i += 2; }
        else if (starts("mm")) { std::snprintf(buf, sizeof buf, "%02d", minute()); out += buf; i += 2; }
        else if (starts("ss")) { std::snprintf(buf, sizeof buf, "%02d", second()); out += buf; i += 2; }
        else if (starts("fff")) { std::snprintf(buf, sizeof buf, "%03d", millisecond()); out += buf; i += 3; }
        else out += p[i++];
    }
    return out;
}

std::optional<DateTime> DateTime::parse(std::string_view t) {
    size_t i = 0;
    // Reads up to maxDigits digits and moves i past them; the digit limit also keeps v from
    // overflowing.
    auto number = [&](int minDigits, int maxDigits, int& out) {
        int n = 0, v = 0;
        while (i < t.size() && n < maxDigits && t[i] >= '0' && t[i] <= '9') { v = v * 10 + (t[i] - '0'); ++i; ++n; }
        out = v;
        return n >= minDigits;
    };
    auto sep = [&](std::string_view allowed) {
        if (i < t.size() && allowed.find(t[i]) != std::string_view::npos) { ++i; return true; }
        return false;
    };
    while (i < t.size() && t[i] == ' ') ++i;
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!number(4, 4, y) || !sep("-:/") || !number(1, 2, mo) || !sep("-:/") || !number(1, 2, d)) return std::nullopt;
    // A space starts a time just when a digit follows; otherwise it is left to the loop that skips
    // trailing spaces. After 'T' a time is required.
    const bool timeFollows = i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9';
    if (i < t.size() && (t[i] == 'T' || (t[i] == ' ' && timeFollows))) {
        ++i;
        if (!number(1, 2, h) || !sep(":") || !number(1, 2, mi)) return std::nullopt;
        if (sep(":")) {
            if (!number(1, 2, s)) return std::nullopt;
            if (sep(".")) {
                const size_t start = i;
                int frac;
                if (!number(1, 3, frac)) return std::nullopt;
                // Scales by the number of digits read: ".5" has one digit and becomes 500 ms,
                // ".05" has two and becomes 50 ms.
                for (size_t k = i - start; k < 3; ++k) frac *= 10;
                ms = frac;
                while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i; // finer digits are dropped
            }
        }
    }
    while (i < t.size() && t[i] == ' ') ++i;
    if (i != t.size()) return std::nullopt;
    // The month is tested before daysInMonth() uses it as an index. No field can be negative here,
    // since number() takes no sign.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return fromParts(y, mo, d, h, mi, s, ms);
}

// Minutes run on past 59, as there is no hour field: 3725 gives "62:05". A negative total shows as
// zero.
std::string formatMinutesSeconds(int total) {
    if (total < 0) total = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", total / 60, total % 60);
    return buf;
}

std::string formatHoursMinutesSeconds(int total) {
    if (total < 0) total = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
    return buf;
}

DateTime SystemClock::now() const {
    using namespace std::chrono;
    // The seconds and the milliseconds both come from this one reading; two readings could fall on
    // either side of a second boundary.
    const auto tp = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&secs, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000);
    return DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec, ms);
}

DateTime SystemClock::utcNow() const {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The system clock already counts from 1970 in UTC, so no calendar step is needed.
    return DateTime::fromMilliseconds(static_cast<int64_t>(ms));
}

void ManualClock::advance(double seconds) {
    const double total = seconds * 1000.0 + m_carry;
    // A frame length such as 1/90 s is not exact in binary; without the
    // margin a whole millisecond would arrive one frame late.
    const double whole = std::floor(total + 1e-6);
    // Three frames of 1/60 s move the clock 16, 17 and 17 ms, 50 together. The carry can fall
    // slightly below zero when the margin rounds up, and the next call evens that out.
    m_carry = total - whole;
    const double target = static_cast<double>(m_now.milliseconds()) + whole;
    // Compared as doubles ahead of the cast to int64_t below, which is undefined for a huge or
    // non-finite value. A finite step stops at the end it passed; a non-finite one leaves m_now
    // alone.
    if (!std::isfinite(total) || target < static_cast<double>(DateTime::earliest().milliseconds()) ||
        target > static_cast<double>(DateTime::latest().milliseconds())) {
        if (std::isfinite(total))
            m_now = target < static_cast<double>(DateTime::earliest().milliseconds()) ? DateTime::earliest()
                                                                                       : DateTime::latest();
        // After a non-finite step the carry is NaN and would spoil the totals of later calls.
        m_carry = 0;
        if (!m_clampLogged)
            Log::warning("clock: " + std::to_string(seconds) + " s would leave the years 1 to 9999; the clock stops at " +
                         m_now.toText());
        m_clampLogged = true;
        return;
    }
    m_now = DateTime::fromMilliseconds(m_now.milliseconds() + static_cast<int64_t>(whole));
}

} // namespace engine
