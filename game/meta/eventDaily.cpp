/*
 * Runs the daily gift calendar: which day is next, whether it can be claimed now, and what it
 * pays. Opening the panel loads the stored progress, corrects it against the clock, then draws the
 * cards. A claim goes through getGift, directly or by way of a video and CompleteMethod, then
 * setGave pays and setInfoDaily records it. countToday is both the number of days claimed and the
 * index of the next one, so paying must come before recording.
 */
#include "game/meta/eventDaily.h"

#include <algorithm>
#include <cstdio>

#include "game/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/core/Profile.h"
#include "game/core/PanelHelpers.h"
#include "game/core/SoundManager.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/meta/eventUpgrade.h"
#include "game/meta/menuProductShop.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/eventAniCoint.h"

namespace {

// Shared by both places that write timeDailySave, so the stored date keeps one form.
constexpr const char* kDateFormat = "yyyy:MM:dd";
constexpr int kFirstHat = 39; // the first hat day ever
constexpr int kLaterHat = 40; // every later hat day

const engine::Color kClaimedDay{1.0f, 0.8855018f, 0.0f, 1.0f};
const engine::Color kOtherDay{0.63f, 0.95f, 0.99f, 1.0f};

using panelHelpers::click;

using panelHelpers::show;

} // namespace

void eventDaily::describe(engine::TypeBuilder<eventDaily>& t) {
    t.field("allCountDay", &eventDaily::allCountDay)
        .field("listDataGift", &eventDaily::listDataGift)
        .field("listItemDay", &eventDaily::listItemDay)
        .field("sprItemSelected", &eventDaily::sprItemSelected)
        .field("sprItemSelect", &eventDaily::sprItemSelect)
        .field("sprItemNotSelect", &eventDaily::sprItemNotSelect)
        .field("countToday", &eventDaily::countToday)
        .field("isFinishWaitTimeDaily", &eventDaily::isFinishWaitTimeDaily)
        .field("claimX", &eventDaily::claimX)
        .field("parentBtn", &eventDaily::parentBtn)
        .field("btnClaimX", &eventDaily::btnClaimX)
        .field("popupDaily", &eventDaily::popupDaily);
    t.op("eventOpenClose", &eventDaily::eventOpenClose).op("getGift", &eventDaily::getGift);
    // today() and the cards are indexed by day, so both lists must reach allCountDay; longer lists
    // pass.
    t.rule([](const eventDaily& d, engine::RuleReport& r) {
        if (d.allCountDay < 1) r.fail("allCountDay", "needs at least 1 day");
        if (static_cast<int>(d.listDataGift.size()) < d.allCountDay)
            r.fail("listDataGift", "needs one row per day (" + std::to_string(d.allCountDay) + ")");
        if (static_cast<int>(d.listItemDay.size()) < d.allCountDay)
            r.fail("listItemDay", "needs one card per day (" + std::to_string(d.allCountDay) + ")");
        if (d.claimX < 1) r.fail("claimX", "must be at least 1");
    });
}

std::optional<engine::DateTime> eventDaily::storedClaimDate() { return storedDailyClaimDate(); }

std::optional<engine::DateTime> eventDaily::lastPaidDate() { return lastDailyPaidDate(); }

// Null when countToday is past the rows, as it can be after the last day is claimed; callers must
// check.
const giftDaily* eventDaily::today() const {
    if (countToday < 0 || countToday >= static_cast<int>(listDataGift.size())) return nullptr;
    return &listDataGift[static_cast<size_t>(countToday)];
}

void eventDaily::onEnable() {
    // Seen this start, however it was opened: it does not open by itself again.
    eventLoadLevel::calendarOffered = true;
    if (auto* p = popupDaily.get())
        engine::Tween::scaleTo(p->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
    loadGiftDaily();
    isFinishWaitTimeDaily = engine::Prefs::getInt(storeKey::isFinishWaitTimeDaily);
    countToday = engine::Prefs::getInt(storeKey::countToday);
    // A damaged counter outside the calendar starts it over.
    if (countToday < 0 || countToday > allCountDay) {
        countToday = 0;
        engine::Prefs::setInt(storeKey::countToday, 0);
    }
    // Starts closed on every opening; checkFinishTimeDaily is the one place that sets it again.
    m_claimable = false;
    show(parentBtn, false);
    const engine::DateTime now = world().clock().now();
    if (decideDaily(storedClaimDate(), now, lastPaidDate()).restamp) {
        engine::Log::info("daily: the stored claim date lies ahead of today, or today was paid already (the clock went back); today counts as claimed");
        // Written before the two checks below, since both fetch the stored claim date again.
        engine::Prefs::setString(storeKey::timeDailySave, now.format(kDateFormat));
    }
    // The order matters: a broken streak must reset countToday before the claim buttons are chosen
    // for that day's row, and the cards are drawn last from the settled values.
    limitTime();
    checkFinishTimeDaily();
    updateItemDaily();
}

void eventDaily::onDisable() {
    // Leaves the popup at half size, so the tween in onEnable has something to grow from at the
    // next opening.
    if (auto* p = popupDaily.get()) p->transform().setLocalScale(engine::Vec3(0.5f));
}

void eventDaily::eventOpenClose(bool isOpen) {
    click();
    if (eventPanelGame* panels = eventPanelGame::instance.get())
        panels->showHidePanel(isOpen ? panelType::PanelDaily : panelType::PanelMain);
}

void eventDaily::loadGiftDaily() {
    // Stops at the shorter list, so a row without a card, or a card without a row, is passed over.
    const size_t n = std::min(listDataGift.size(), listItemDay.size());
    for (size_t i = 0; i < n; ++i) {
        const giftDaily& row = listDataGift[i];
        if (auto* t = listItemDay[i].txtCoint.get()) t->text = row.cointGif > 0 ? "+ " + std::to_string(row.cointGif) : "";
        if (auto* img = listItemDay[i].iconItem.get()) img->sprite = row.sprGift;
    }
}

void eventDaily::limitTime() {
    // With no day claimed there is no streak to lose.
    if (countToday == 0) return;
    if (decideDaily(storedClaimDate(), world().clock().now(), lastPaidDate()).streakBroken) {
        countToday = 0;
        engine::Prefs::setInt(storeKey::countToday, 0);
    }
}

void eventDaily::checkFinishTimeDaily() {
    // Leaving here keeps the buttons hidden and isFinishWaitTimeDaily as it was stored.
    if (!decideDaily(storedClaimDate(), world().clock().now(), lastPaidDate()).claimable) return;
    m_claimable = true;
    show(parentBtn, true);
    isFinishWaitTimeDaily = 0;
    engine::Prefs::setInt(storeKey::isFinishWaitTimeDaily, 0);
    // A finished calendar wraps only when a new gift is due. It must happen before today() is
    // read: with 7 days and 7 rows, a count of 7 has no row.
    if (countToday >= allCountDay) {
        countToday = 0;
        engine::Prefs::setInt(storeKey::countToday, 0);
    }
    const giftDaily* row = today();
    // Only a coin row can be multiplied, so a hat day hides this button.
    show(btnClaimX, row && row->cointGif > 0);
}

// With countToday 2, cards 0 and 1 are ticked, card 2 is lit if the wait is over, and the rest are
// plain. After a claim the wait flag is 1, so the following card stays unlit.
void eventDaily::updateItemDaily() {
    for (size_t n = 0; n < listItemDay.size(); ++n) {
        const int i = static_cast<int>(n);
        const eventItemDayDaily& card = listItemDay[n];
        const bool claimed = i < countToday;
        const bool claimable = i == countToday && isFinishWaitTimeDaily == 0;
        if (auto* bg = card.bgItem.get()) bg->sprite = claimed ? sprItemSelected : claimable ? sprItemSelect : sprItemNotSelect;
        show(card.bgSelected, claimed);
        show(card.iconTick, claimed);
        show(card.lightItem, claimable);
        if (auto* t = card.txtDay.get()) t->color = claimed ? kClaimedDay : kOtherDay;
    }
}

void eventDaily::getGift(bool isX) {
    click();
    // Only a date the panel has seen as new pays, once.
    const giftDaily* row = today();
    if (!m_claimable || !row) return;
    if (isX) {
        if (row->cointGif < 1) return;
        // Nothing is paid yet, and m_claimable stays set until CompleteMethod gets the result.
        m_video.ask(*this, &eventDaily::CompleteMethod);
        return;
    }
    if (row->cointGif < 1) setGave(false, false, 0);
    else setGave(true, false, row->cointGif);
    setInfoDaily();
}

void eventDaily::CompleteMethod(bool completed, std::string advertiser) {
    const giftDaily* row = today();
    // Everything is checked again because the panel's state may have moved on since the request;
    // if the day was claimed without the video meanwhile, m_claimable is false and nothing more is
    // paid.
    if (!completed || !m_claimable || !row || row->cointGif < 1) return;
    setGave(true, true, row->cointGif);
    setInfoDaily();
}

void eventDaily::setGave(bool isGiveCoint, bool isX, int coint) {
    // Cleared before any payment, so a second call to getGift or CompleteMethod stops at its
    // check.
    m_claimable = false;
    // Hiding the buttons is also what lets dailyNextGift show its line.
    show(parentBtn, false);
    if (eventUpgrade* up = eventUpgrade::instance.get()) show(up->iconNotiDaily, false);
    if (isGiveCoint) {
        // Multiplied in 64 bits and capped before the cast back to int: 200 coins at claimX 3
        // credit 600, and a huge product credits kCounterLimit.
        const long long paid = static_cast<long long>(coint) * (isX ? claimX : 1);
        wallet::credit(static_cast<int>(std::min<long long>(paid, profile::kCounterLimit)));
        // countToday still points at the card being claimed, so the coins fly from that one.
        if (countToday >= 0 && countToday < static_cast<int>(listItemDay.size()))
            if (auto* card = listItemDay[static_cast<size_t>(countToday)].bgItem.get())
                if (eventAniCoint* fly = eventAniCoint::instance.get()) fly->runAniCoint(card->transform().position());
        return;
    }
    // Chosen before indexGiftDaily grows below; the other way round the first hat would already be
    // taken for a later one.
    const int id = infoPlayer::indexGiftDaily <= 0 ? kFirstHat : kLaterHat;
    if (menuProductShop* shop = menuProductShop::instance.get()) shop->grant(typeShop::Hat, id);
    else engine::Prefs::setInt(profile::familyKey(storeKey::HatOpen, id), 1);
    profile::add(infoPlayer::indexGiftDaily, 1);
}

// Moves to the next day and stores the claim. The clock is read once, so the separate date parts
// and the formatted date agree even around midnight.
void eventDaily::setInfoDaily() {
    countToday += 1;
    engine::Prefs::setInt(storeKey::countToday, countToday);
    isFinishWaitTimeDaily = 1;
    engine::Prefs::setInt(storeKey::isFinishWaitTimeDaily, 1);
    const engine::DateTime now = world().clock().now();
    engine::Prefs::setInt(storeKey::yearSave, now.year());
    engine::Prefs::setInt(storeKey::monthSave, now.month());
    engine::Prefs::setInt(storeKey::daySave, now.day());
    engine::Prefs::setString(storeKey::timeDailySave, now.format(kDateFormat));
    updateItemDaily();
}
