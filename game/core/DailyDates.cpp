/*
 * Decides whether a daily reward can be claimed by comparing today with two stored dates, the
 * claim date and the date last paid. decideDaily is pure and takes its dates as arguments; the two
 * readers fetch them from the store, and dailyClaimable joins the three.
 */
#include "game/core/DailyDates.h"

#include <cstdio>
#include <string>

#include "engine/store/Prefs.h"
#include "game/core/Profile.h"

namespace {
constexpr const char* kClaimDateFormat = "yyyy:MM:dd";
} // namespace

dailyDecision decideDaily(const std::optional<engine::DateTime>& lastClaim, const engine::DateTime& today,
                          const std::optional<engine::DateTime>& lastPaid) {
    // With no usable claim date it pays and starts at day 1, whatever lastPaid says.
    if (!lastClaim) return {true, true, false};
    const int days = engine::DateTime::daysBetween(*lastClaim, today);
    if (days < 0) return {false, false, true};
    if (days == 0) return {false, false, false};
    // The streak runs from the last date paid: a restamp is not a claim.
    const int gap = lastPaid ? engine::DateTime::daysBetween(*lastPaid, today) : days;
    // Example: paid on the 10th, restamped to the 8th, and today is the 10th again: days is 2 but
    // gap is 0, so nothing is paid.
    if (gap == 0) return {false, false, true};
    return {true, gap > 1, false};
}

std::optional<engine::DateTime> storedDailyClaimDate() {
    const std::string text = engine::Prefs::getString(storeKey::timeDailySave);
    if (text.empty()) return std::nullopt;
    // "2024:5:1" is refused, since its date formats as "2024:05:01".
    std::optional<engine::DateTime> date = engine::DateTime::parse(text);
    // Only the exact stored form counts; anything else reads as never claimed.
    if (!date || date->format(kClaimDateFormat) != text) return std::nullopt;
    return date->date();
}

std::optional<engine::DateTime> lastDailyPaidDate() {
    using engine::Prefs;
    if (!Prefs::hasKey(storeKey::yearSave)) return std::nullopt;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", Prefs::getInt(storeKey::yearSave),
                  Prefs::getInt(storeKey::monthSave), Prefs::getInt(storeKey::daySave));
    return engine::DateTime::parse(text);
}

bool dailyClaimable(const engine::DateTime& now) {
    return decideDaily(storedDailyClaimDate(), now, lastDailyPaidDate()).claimable;
}
