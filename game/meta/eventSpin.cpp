/*
 * Runs a prize wheel with a free turn, a timed wait after it, and turns for a video during that
 * wait. clickSpin or the video's CompleteMethod starts spinLucky, which draws the result first and
 * then turns the wheel towards it. finishTurn ends the turn, on time or early, and showReward
 * pays. isSpinReward marks a running wait and is kept in Prefs with timeRemaining, while
 * isSpinWithVideo says that the next or current turn costs a video. countDownTimeOnline ends the
 * wait, and updateBtnSpin turns both flags into the button's state.
 */
#include "game/meta/eventSpin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/Accessibility.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/core/Profile.h"
#include "game/core/PanelHelpers.h"
#include "game/core/SoundManager.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/meta/eventUpgrade.h"
#include "game/meta/hatDraw.h"
#include "game/meta/menuProductShop.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/eventAniCoint.h"

namespace {

constexpr const char* kCountDown = "countDownTimeOnline";
constexpr const char* kHideReward = "hideReward";

using panelHelpers::show;

void sound(typeAudioSource source, typeAudioClip clip) {
    if (SoundManager* s = SoundManager::instance.get()) s->runSound(source, clip);
}

void showSpinBadge(bool on) {
    if (eventUpgrade* up = eventUpgrade::instance.get()) show(up->iconNotiSpin, on);
}

} // namespace

// Example with weights 50, 30 and 20: r 49 gives segment 0, r 50 gives segment 1 because the
// comparison is strict, and r 99 gives segment 2. If the weights never pass r, the result is
// segment 0 and sum holds the full total.
int drawSpinSegment(const std::vector<dataSpin>& segments, int r, float* sum) {
    float running = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        running += segments[i].ratioLucky;
        if (static_cast<float>(r) < running) {
            if (sum) *sum = running;
            return static_cast<int>(i);
        }
    }
    if (sum) *sum = running;
    return 0;
}

// Whole rounds lengthen the turn without changing where it stops. A cornerGift of 90 with 5 rounds
// gives -1890, which rests at the same place as -90.
float spinEndAngle(const dataSpin& segment, float allRound) { return -(segment.cornerGift + allRound * 360.0f); }

// Adds one second before rounding down, so 59 shows as 01:00 and anything from -1 down shows as
// 00:00. Minutes are not split into hours: 3600 shows as 60:01.
std::string spinTimeText(float t) {
    const float total = std::max(0.0f, t + 1.0f);
    const int minutes = static_cast<int>(std::floor(total / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(total, 60.0f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

// Keeps a stored wait between 0 and the full length: with a full wait of 600, 5000 becomes 600 and
// -5 becomes 0. NaN becomes the full wait, since it would fail the test for time left and end the
// wait at once. The inner max keeps the upper bound from falling below the lower one, which
// std::clamp requires.
float clampSpinWait(float stored, float full) {
    if (std::isnan(stored)) return full;
    return std::clamp(stored, 0.0f, std::max(0.0f, full));
}

void eventSpin::describe(engine::TypeBuilder<eventSpin>& t) {
    t.field("listDataSpin", &eventSpin::listDataSpin)
        .field("txtGift", &eventSpin::txtGift)
        .field("imgCircleSpin", &eventSpin::imgCircleSpin)
        .field("parentSpin", &eventSpin::parentSpin)
        .field("iconReward", &eventSpin::iconReward)
        .field("txtReward", &eventSpin::txtReward)
        .field("allRound", &eventSpin::allRound)
        .field("panelReward", &eventSpin::panelReward)
        .field("lightReward", &eventSpin::lightReward)
        .field("sum", &eventSpin::sum)
        .field("strPlus", &eventSpin::strPlus)
        .field("strEmpty", &eventSpin::strEmpty)
        .field("btnClose", &eventSpin::btnClose)
        .field("btnSpin", &eventSpin::btnSpin)
        .field("imgButton", &eventSpin::imgButton)
        .field("sprSpinFree", &eventSpin::sprSpinFree)
        .field("sprSpinVideo", &eventSpin::sprSpinVideo)
        .field("sprNotSpin", &eventSpin::sprNotSpin)
        .field("timeCount", &eventSpin::timeCount)
        .field("timeRemaining", &eventSpin::timeRemaining)
        .field("txtTime", &eventSpin::txtTime)
        .field("isSpinReward", &eventSpin::isSpinReward)
        .field("listIdHatRandom", &eventSpin::listIdHatRandom)
        .field("isSpinWithVideo", &eventSpin::isSpinWithVideo)
        .field("isSpining", &eventSpin::isSpining)
        .field("titleFreeSpin", &eventSpin::titleFreeSpin)
        .field("titleTimeMain", &eventSpin::titleTimeMain)
        .field("txtTimeMain", &eventSpin::txtTimeMain)
        .field("titleHatReward", &eventSpin::titleHatReward)
        .field("txtHatReward", &eventSpin::txtHatReward);
    t.op("eventOpenClose", &eventSpin::eventOpenClose).op("clickSpin", &eventSpin::clickSpin);
    t.rule([](const eventSpin& s, engine::RuleReport& r) {
        if (s.listDataSpin.empty()) r.fail("listDataSpin", "needs at least one segment");
        float total = 0;
        for (size_t i = 0; i < s.listDataSpin.size(); ++i) {
            const dataSpin& d = s.listDataSpin[i];
            const std::string at = "listDataSpin/" + std::to_string(i);
            if (d.ratioLucky < 0) r.fail(at + "/ratioLucky", "must not be negative");
            // Written as a negated range test so that NaN, which fails every comparison, is
            // reported as well.
            if (!(d.cornerGift >= 0 && d.cornerGift < 360)) r.fail(at + "/cornerGift", "must lie in [0, 360)");
            total += d.ratioLucky;
        }
        // Float weights may miss 100 by a rounding error, so a difference of up to 0.001 passes.
        if (!s.listDataSpin.empty() && std::fabs(total - 100.0f) > 1e-3f)
            r.fail("listDataSpin", "weights must sum to 100, they sum to " + std::to_string(total));
        if (s.txtGift.size() != s.listDataSpin.size())
            r.fail("txtGift", "needs one label per segment (" + std::to_string(s.listDataSpin.size()) + ")");
        if (!(s.timeCount > 0)) r.fail("timeCount", "must be above 0");
        if (s.allRound < 0) r.fail("allRound", "must not be negative");
    });
}

void eventSpin::onEnable() {
    isSpinReward = engine::Prefs::getInt(storeKey::isSpinReward);
    updateBtnSpin();
}

// Resumes a wait left from an earlier session, using the flag that onEnable has read. The
// countdown belongs to this object and not to the pop-up, which is its first child, so closing the
// pop-up does not stop it.
void eventSpin::start() {
    strPlus = "+";
    strEmpty.clear();
    loadGift();
    if (isSpinReward != 0) {
        timeRemaining = clampSpinWait(engine::Prefs::getFloat(storeKey::timeRemaining), timeCount);
        invokeRepeating(kCountDown, 0, 1, [this] { countDownTimeOnline(); });
        showWait(true);
    }
}

void eventSpin::update() {
    // The pop-up hidden mid-turn (another screen took over): the turn ends now and pays.
    if (isSpining && !isOpen()) finishTurn(true);
}

// Stores the seconds left, not a clock time, so time spent with the game closed does not shorten
// the wait.
void eventSpin::storeWait() {
    if (isSpinReward != 0) engine::Prefs::setFloat(storeKey::timeRemaining, timeRemaining);
}

void eventSpin::onApplicationPause(bool) { storeWait(); }

void eventSpin::onDestroy() { storeWait(); }

void eventSpin::onApplicationQuit() {
    // The turn ends before the wait is stored, because paying a free turn resets timeRemaining to
    // the full length.
    if (isSpining) finishTurn(true);
    storeWait();
}

// The first child is the pop-up. activeInHierarchy is also false when a parent is hidden, which is
// how update notices another screen taking over.
bool eventSpin::isOpen() const {
    if (gameObject().transform().childCount() == 0) return false;
    return gameObject().transform().child(0)->gameObject().activeInHierarchy();
}

void eventSpin::eventOpenClose(bool open) {
    panelHelpers::click();
    engine::GameObject* popup =
        gameObject().transform().childCount() > 0 ? &gameObject().transform().child(0)->gameObject() : nullptr;
    if (open) {
        if (popup) popup->setActive(true);
        if (auto* p = parentSpin.get()) engine::Tween::scaleTo(p->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
        return;
    }
    // A turn still running is paid before the pop-up goes away, so closing does not lose the
    // prize.
    if (isSpining) finishTurn(true);
    if (popup) popup->setActive(false);
    if (auto* p = parentSpin.get()) p->transform().setLocalScale(engine::Vec3(0.5f));
    if (eventUpgrade* up = eventUpgrade::instance.get()) up->updatePrice();
    // Opened as a screen of its own (the main panel hidden): back to the main panel.
    if (eventPanelGame* panels = eventPanelGame::instance.get(); panels && !panels->isShown(panelType::PanelMain))
        panels->showHidePanel(panelType::PanelMain);
}

void eventSpin::loadGift() {
    // Stops at the shorter list, so a missing label or segment is not read.
    const size_t n = std::min(txtGift.size(), listDataSpin.size());
    for (size_t i = 0; i < n; ++i)
        // A hat segment shows its icon alone.
        if (auto* t = txtGift[i].get()) t->text = listDataSpin[i].cointGift > 0 ? std::to_string(listDataSpin[i].cointGift) : "";
}

void eventSpin::updateBtnSpin() {
    auto enableSpin = [this] {
        if (auto* b = btnSpin.get()) b->setInteractable(!isSpining);
    };
    // During a wait the button offers a video turn. While the wheel turns, its image stays as it
    // is and the button stays disabled; showReward calls this again once isSpining is false.
    if (isSpinReward != 0) {
        if (auto* img = imgButton.get(); img && !isSpining) img->sprite = sprSpinVideo;
        showWait(true);
        enableSpin();
        isSpinWithVideo = true;
        return;
    }
    // No wait is running but a video turn is still marked, so the button is left alone. Both
    // showReward and countDownTimeOnline clear the mark before they call this, which lets the free
    // state below appear.
    if (isSpinWithVideo) return;
    if (auto* img = imgButton.get(); img && !isSpining) img->sprite = sprSpinFree;
    setTimeText(strEmpty);
    showWait(false);
    enableSpin();
    isSpinWithVideo = false;
}

void eventSpin::clickSpin() {
    panelHelpers::click();
    // One turn at a time, and one video at a time.
    if (isSpining || m_video.waiting() || listDataSpin.empty()) return;
    if (isSpinWithVideo) {
        m_video.ask(*this, &eventSpin::CompleteMethod);
        return;
    }
    spinLucky();
    // The flag is stored as the free turn starts, while the countdown itself starts in showReward.
    engine::Prefs::setInt(storeKey::isSpinReward, 1);
    isSpinReward = 1;
    timeRemaining = timeCount;
    if (auto* img = imgButton.get()) img->sprite = sprNotSpin;
}

// The answer comes later than the click, so the conditions for a turn are checked again. A video
// that was not completed gives no turn.
void eventSpin::CompleteMethod(bool completed, std::string advertiser) {
    if (!completed || isSpining || listDataSpin.empty()) return;
    spinLucky();
    if (auto* img = imgButton.get()) img->sprite = sprNotSpin;
}

int eventSpin::resultLucky() { return drawSpinSegment(listDataSpin, world().random().range(0, 100), &sum); }

void eventSpin::spinLucky() {
    isSpining = true;
    if (auto* b = btnClose.get()) b->setInteractable(false);
    if (auto* b = btnSpin.get()) b->setInteractable(false);
    // The prize is fixed before the wheel moves and waits in m_pending. The animation only shows
    // it, so ending a turn early cannot change the result.
    m_pending = resultLucky();
    sound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipSpinActive);
    sound(typeAudioSource::audioActiveSpin, typeAudioClip::audioClipSpinMusic);
    engine::GameObject* wheel = imgCircleSpin.get();
    // Without a wheel there is no tween to end the turn, so it is ended and paid here.
    if (!wheel) {
        finishTurn(false);
        return;
    }
    const float angle = spinEndAngle(listDataSpin[static_cast<size_t>(m_pending)], allRound);
    engine::Tween::localRotate(wheel->transform(), engine::Vec3(0, 0, angle), kTurnSeconds,
                               engine::RotateMode::FastBeyond360)
        .setEase(engine::Ease::OutCubic)
        .onComplete([this] { finishTurn(false); });
}

// Can be reached from the tween's end, update, closing and quitting. m_pending is cleared before
// the payment, so whichever comes first pays and later calls return at once.
void eventSpin::finishTurn(bool early) {
    if (m_pending < 0) return;
    const int i = m_pending;
    m_pending = -1;
    if (auto* wheel = imgCircleSpin.get(); wheel && early) {
        // Ended early: the wheel jumps to where it would have stopped.
        engine::Tween::killTweensOf(wheel->transform());
        wheel->transform().setLocalEulerAngles(
            engine::Vec3(0, 0, spinEndAngle(listDataSpin[static_cast<size_t>(i)], allRound)));
    }
    if (SoundManager* s = SoundManager::instance.get()) s->stopSound(typeAudioSource::audioActiveSpin);
    if (auto* b = btnClose.get()) b->setInteractable(true);
    showReward(i);
}

void eventSpin::showReward(int indexReward) {
    isSpining = false;
    if (indexReward < 0 || indexReward >= static_cast<int>(listDataSpin.size())) indexReward = 0;
    const dataSpin& seg = listDataSpin[static_cast<size_t>(indexReward)];
    show(panelReward, true);
    hideHatCaption(titleHatReward.get(), txtHatReward.get());
    if (auto* l = lightReward.get()) engine::Tween::scaleTo(l->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
    sound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipRewardSpin);

    int coins = seg.cointGift;
    engine::SpriteName coinIcon = seg.icon;
    // A segment without coins stands for a hat.
    if (coins < 1) {
        menuProductShop* shop = menuProductShop::instance.get();
        std::optional<int> id;
        if (shop) id = indexhatRandom(world().random(), shop->listDataProductHat, shop->listHatOpen, infoPlayer::level,
                                      &listIdHatRandom);
        if (id) {
            showHatPrize(shop->listDataProductHat[static_cast<size_t>(*id)], iconReward.get(), txtReward.get(),
                         titleHatReward.get(), txtHatReward.get());
            // The drawn number is used both as a position in listDataProductHat and as the hat's
            // id, so the table must keep each hat at the position equal to its id.
            shop->grant(typeShop::Hat, *id);
            coins = 0;
        } else {
            // Every hat it could give is owned: the best coin segment instead, shown as such.
            coins = 0;
            // Finds the highest coin prize; among equal ones the first segment gives the icon. If
            // no segment has coins, coins stays 0 and nothing is credited.
            for (const dataSpin& d : listDataSpin)
                if (d.cointGift > coins) {
                    coins = d.cointGift;
                    coinIcon = d.icon;
                }
        }
    }
    if (coins >= 1) {
        wallet::credit(coins);
        if (auto* t = txtReward.get()) t->text = strPlus + std::to_string(coins);
        if (auto* img = iconReward.get()) {
            img->sprite = coinIcon;
            if (eventAniCoint* fly = eventAniCoint::instance.get()) fly->runAniCoint(img->transform().position());
        }
    }
    // A hide still pending from the previous prize would otherwise close this one too soon.
    cancelInvoke(kHideReward);
    invoke(kHideReward, kRewardSeconds, [this] { hideReward(); });
    // A free turn starts a new wait, while a video turn leaves the running one untouched. The mark
    // must be read before it is cleared, and updateBtnSpin sets it again if a wait is on.
    if (!isSpinWithVideo) eventResetRunTimeOnline();
    isSpinWithVideo = false;
    updateBtnSpin();
}

void eventSpin::hideReward() {
    show(panelReward, false);
    if (auto* l = lightReward.get()) l->transform().setLocalScale(engine::Vec3(0.5f));
}

void eventSpin::eventResetRunTimeOnline() {
    showSpinBadge(false);
    // Any earlier countdown is stopped first, since two running together would use up the wait
    // twice as fast.
    cancelInvoke(kCountDown);
    timeRemaining = timeCount;
    engine::Prefs::setFloat(storeKey::timeRemaining, timeRemaining);
    invokeRepeating(kCountDown, 0, 1, [this] { countDownTimeOnline(); });
    showWait(true);
}

// Each tick takes one second plus the frame's time: with a frame of 0.02, 600 becomes 598.98. The
// value can drop below 0, which shows as 00:00, and the wait ends on the tick after that.
void eventSpin::countDownTimeOnline() {
    if (timeRemaining > 0) {
        timeRemaining -= world().deltaTime() + 1.0f;
        DisplayTime(timeRemaining);
        return;
    }
    showSpinBadge(true);
    cancelInvoke(kCountDown);
    engine::Prefs::setInt(storeKey::isSpinReward, 0);
    isSpinReward = 0;
    // If the wait runs out during a turn, the button is left for showReward to update, so the turn
    // keeps its video mark until it is paid.
    if (!isSpining) {
        isSpinWithVideo = false;
        updateBtnSpin();
    }
    setTimeText(strEmpty);
    showWait(false);
}

void eventSpin::showWait(bool on) {
    show(titleFreeSpin, on);
    show(titleTimeMain, on);
}

void eventSpin::setTimeText(const std::string& text) {
    if (auto* t = txtTime.get()) t->text = text;
    if (auto* t = txtTimeMain.get()) t->text = text;
}

void eventSpin::DisplayTime(float timeToDisplay) {
    setTimeText(spinTimeText(timeToDisplay));
}
