#pragma once
#include <optional>

#include "engine/core/Clock.h"

// What the calendar makes of the stored claim date on a given local date.
struct dailyDecision {
    bool claimable = false; // a new date: the buttons show and today's card glows
    bool streakBroken = false; // a date was missed (or nothing usable is stored): back to day 1
    bool restamp = false; // today counts as claimed: the stored claim date becomes today
};

// The date rules in one place. `lastClaim` is the stored claim date, empty
// when nothing was ever claimed or it does not parse; `lastPaid` the date
// the last claim was paid on. A stored date ahead of today (the clock was
// set back, or was wrong at the claim) never pays: today counts as claimed
// and becomes the stored date, so the next claim comes tomorrow. Nor does
// a return to the date last paid. So a clock moved back and forth pays at
// most once for each new date it is moved forward to. The streak counts
// from the date last paid.
dailyDecision decideDaily(const std::optional<engine::DateTime>& lastClaim, const engine::DateTime& today,
                          const std::optional<engine::DateTime>& lastPaid = std::nullopt);

// The stored claim date ("yyyy:MM:dd"), empty when none or when it does not
// parse; the date the last claim was paid on, empty when none.
std::optional<engine::DateTime> storedDailyClaimDate();
std::optional<engine::DateTime> lastDailyPaidDate();
// Whether the calendar offers a claim today, by the rule above.
bool dailyClaimable(const engine::DateTime& now);
