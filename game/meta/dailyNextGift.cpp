/*
 * Fills the place of the hidden claim buttons with a countdown to the next daily gift, or with a
 * notice once it is ready. Each refresh reads the buttons and the stored claim date afresh, lets
 * decideNextGift work out the state, and touches the texts only when that state differs from the
 * one on screen.
 */
#include "game/meta/dailyNextGift.h"

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "game/meta/eventDaily.h"

nextGiftState decideNextGift(bool buttonsShown, const std::optional<engine::DateTime>& lastClaim,
                             const engine::DateTime& now) {
    if (buttonsShown || !lastClaim) return {};
    // The claim's time of day is dropped first, so the wait ends at a midnight and not 24 hours
    // after the claim.
    const engine::DateTime next = lastClaim->date().addDays(1);
    const double left = next.secondsSince(now);
    if (left <= 0) return {true, true, 0};
    // Rounded up so the line does not read zero while time is left: 1.6 seconds show as 2.
    const double whole = std::ceil(left);
    const int cap = std::numeric_limits<int>::max();
    return {true, false, whole >= cap ? cap : static_cast<int>(whole)};
}

void dailyNextGift::describe(engine::TypeBuilder<dailyNextGift>& t) {
    t.field("lineNextGift", &dailyNextGift::lineNextGift)
        .field("txtTitle", &dailyNextGift::txtTitle)
        .field("txtTime", &dailyNextGift::txtTime)
        .field("strWait", &dailyNextGift::strWait)
        .field("strReady", &dailyNextGift::strReady)
        .field("strReadyHint", &dailyNextGift::strReadyHint)
        .field("fontSizeHint", &dailyNextGift::fontSizeHint);
}

void dailyNextGift::awake() {
    // Read before refresh can put fontSizeHint on the same text, as this is the size it goes back
    // to.
    if (const auto* t = txtTime.get()) m_timeFontSize = t->fontSize;
}

void dailyNextGift::onEnable() {
    // secondsLeft is never negative, so -1 matches no state and forces the next shown state to be
    // drawn.
    m_shownSeconds = -1;
    m_shownReady = false;
    refresh();
}

// After every update, so a claim made this frame shows the line before the frame is drawn.
void dailyNextGift::lateUpdate() { refresh(); }

void dailyNextGift::refresh() {
    const eventDaily* daily = getComponent<eventDaily>();
    const engine::GameObject* buttons = daily ? daily->parentBtn.get() : nullptr;
    // Without the calendar or its buttons there is no gap to fill.
    const nextGiftState s = buttons ? decideNextGift(buttons->activeSelf(), eventDaily::storedClaimDate(), world().clock().now())
                                    : nextGiftState{};
    if (engine::GameObject* line = lineNextGift.get())
        if (line->activeSelf() != s.shown) line->setActive(s.shown);
    if (!s.shown) {
        m_shownSeconds = -1;
        return;
    }
    if (s.ready == m_shownReady && s.secondsLeft == m_shownSeconds) return;
    m_shownReady = s.ready;
    m_shownSeconds = s.secondsLeft;
    if (auto* t = txtTitle.get()) t->showText(s.ready ? strReady.name : strWait.name);
    if (auto* t = txtTime.get()) {
        if (s.ready) t->showText(strReadyHint.name);
        else t->setText(engine::formatHoursMinutesSeconds(s.secondsLeft));
        // Set on every redraw, so the size follows the text in both directions between time and
        // hint.
        t->fontSize = s.ready ? fontSizeHint : m_timeFontSize;
    }
}
