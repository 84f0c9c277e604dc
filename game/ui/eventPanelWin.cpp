/*
 * Settles a won level and then plays the result back on screen. onEnable works in a fixed order:
 * choose the payout, store the growth of enemies and boss, raise the level, pay, and only then
 * start the routines. The coin count and the gift bar run side by side from there, and the bar
 * leads on to the rating panel, or to the next button and, when a gift is full, its panel. Both
 * videos follow one pattern: a press asks, and a completion checks its paid flag, sets it and
 * pays.
 */
#include "game/ui/eventPanelWin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/combat/playerManager.h"
#include "game/core/Profile.h"
#include "game/core/PanelHelpers.h"
#include "game/core/SoundManager.h"
#include "game/core/infoBoss.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameBonusManager.h"
#include "game/run/GameManager.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/ResultRouting.h"
#include "game/ui/ResultText.h"

void eventPanelWin::describe(engine::TypeBuilder<eventPanelWin>& t) {
    t.field("cointGiftNomal", &eventPanelWin::cointGiftNomal)
        .field("cointGifBonus", &eventPanelWin::cointGifBonus)
        .field("cointGift", &eventPanelWin::cointGift)
        .field("raitoPlus", &eventPanelWin::raitoPlus)
        .field("txtCointAll", &eventPanelWin::txtCointAll)
        .field("txtCointPlus", &eventPanelWin::txtCointPlus)
        .field("rowPlus", &eventPanelWin::rowPlus)
        .field("imgBarProcess", &eventPanelWin::imgBarProcess)
        .field("imgIconProcess", &eventPanelWin::imgIconProcess)
        .field("imgLockProcess", &eventPanelWin::imgLockProcess)
        .field("txtProcess", &eventPanelWin::txtProcess)
        .field("panelGiftProcess", &eventPanelWin::panelGiftProcess)
        .field("iconGiftProcess", &eventPanelWin::iconGiftProcess)
        .field("listDataProcess", &eventPanelWin::listDataProcess)
        .field("btnNext", &eventPanelWin::btnNext)
        .field("txtClaimX", &eventPanelWin::txtClaimX)
        .field("claimX", &eventPanelWin::claimX)
        .field("allCoint", &eventPanelWin::allCoint)
        .field("btnClaimX", &eventPanelWin::btnClaimX)
        .field("isRunAniCoint", &eventPanelWin::isRunAniCoint)
        .field("timeRunCoin", &eventPanelWin::timeRunCoin)
        .field("panelRate", &eventPanelWin::panelRate);
    t.op("eventClaimX", &eventPanelWin::eventClaimX)
        .op("eventNextLevel", &eventPanelWin::eventNextLevel)
        .op("claimGiftProcess", &eventPanelWin::claimGiftProcess)
        .op("closeGift", &eventPanelWin::closeGift)
        .op("showRate", &eventPanelWin::showRate);
    // timeRunCoin must be positive because runAniCoint divides by it. The three amounts share one
    // report under cointGiftNomal, so a failure there can come from any of them.
    t.rule([](const eventPanelWin& p, engine::RuleReport& r) {
        if (p.timeRunCoin <= 0) r.fail("timeRunCoin", "must be above 0");
        if (p.claimX < 1) r.fail("claimX", "must be at least 1");
        if (p.cointGiftNomal < 0 || p.cointGifBonus < 0 || p.raitoPlus < 0)
            r.fail("cointGiftNomal", "payouts and raitoPlus must not be negative");
    });
}

namespace {

using panelHelpers::click;

// Each boss has its own counter, raised by one per win. Enemy has none and stores nothing; a new
// boss type needs its own case here or its wins go uncounted.
void storeBossWin(::typeBoss boss) {
    switch (boss) {
    case ::typeBoss::Bazoka: profile::add(infoBoss::levelUpHPBossBazoka, 1); break;
    case ::typeBoss::Gatling: profile::add(infoBoss::levelUpHPBossGatling, 1); break;
    case ::typeBoss::Boom: profile::add(infoBoss::levelUpHPBossBoom, 1); break;
    case ::typeBoss::Witch: profile::add(infoBoss::levelUpHPBossWitch, 1); break;
    case ::typeBoss::Archer: profile::add(infoBoss::levelUpHPBossArcher, 1); break;
    case ::typeBoss::Enemy: break;
    }
}

// Whole percent, never past full: the bar's last step may overshoot in floats,
// and a gift that fills past 100 drops the excess.
std::string percentText(float fraction) {
    // Rounds to the nearest whole: 0.456 shows 46%, while 1.02 is clamped first and shows 100%.
    const long percent = std::lround(std::clamp(fraction, 0.0f, 1.0f) * 100.0f);
    return std::to_string(percent) + "%";
}

} // namespace

void eventPanelWin::onEnable() {
    // Each opening starts afresh: with the flags left set, a payout from an earlier opening would
    // block this one's.
    m_claimVideo.forget();
    m_giftVideo.forget();
    m_claimPaid = m_giftPaid = false;
    // 1. The claim button shows; the next button waits, scaled to nothing.
    if (auto* b = btnClaimX.get()) b->setActive(true);
    if (auto* n = btnNext.get()) n->transform().setLocalScale(engine::Vec3(0.0f));
    if (auto* g = panelGiftProcess.get()) g->setActive(false);

    // 2, 3. Bonus or normal, by the number of the level just won.
    const int won = infoPlayer::level;
    // Every fifth level pays the bonus: won 3 gives 4 and the normal payout, won 4 gives 5 and the
    // bonus. won is a copy because level is raised further down, while these checks mean the level
    // just won.
    if ((won + 1) % 5 != 0) {
        cointGift = cointGiftNomal;
        infoPlayer::indexLevelWhenMax += 1;
    } else {
        engine::Log::info("allCointGet " + std::to_string(GameBonusManager::allCointGet));
        cointGift = cointGifBonus + static_cast<float>(GameBonusManager::allCointGet);
        profile::add(infoPlayer::indexLevelBonus, 1);
        profile::set(infoPlayer::saveLevelBonus, won + 1);
        infoPlayer::indexLevelWhenMax = 0;
    }
    // Stores the result of either branch: one higher after a normal level, back at 0 after a
    // bonus.
    profile::set(infoPlayer::indexLevelWhenMax, infoPlayer::indexLevelWhenMax);

    // 4, 5. The enemies and this level's boss grow.
    if (won % 2 != 0) {
        // Only odd values of won get here: 1, 3 and 5 raise the enemies, 0, 2 and 4 do not.
        profile::add(infoPlayer::levelUpHPEnemy, 1);
        profile::add(infoPlayer::levelMinusHp, 1);
    }
    if (GameManager* run = GameManager::instancerManager.get()) storeBossWin(run->typeBoss);

    // 6. On to the next level.
    profile::add(infoPlayer::level, 1);

    // 7. Paid here, before any animation: closing the game now loses nothing.
    payResult(*this);

    // 8, 9.
    startCoroutine(runAniCoint());
    // With a gift row left, the next button waits for the bar, since runProcess brings it in. Once
    // indexProcess is past the last row there is no bar to run, so the button is started directly.
    const int rows = static_cast<int>(listDataProcess.size());
    if (infoPlayer::indexProcess >= 0 && infoPlayer::indexProcess < rows)
        eventProcessUp();
    else
        startCoroutine(waitShowBtnNext());
}

engine::Routine eventPanelWin::runAniCoint() {
    isRunAniCoint = true;
    co_await engine::waitSeconds(1.0);
    float coinPlus = static_cast<float>(allCoint) - cointGift;
    const float saved = coinPlus;
    float shown = 0;
    // Fixed from this one frame, so the count lasts about timeRunCoin seconds.
    const float step = std::ceil(coinPlus / timeRunCoin * world().deltaTime());
    // CompleteMethod clears isRunAniCoint to stop the count. If that happens during the opening
    // wait, the loop never runs. CompleteMethod then updates the bonus row itself, so the call
    // after the loop is only for a count that ran out on its own.
    while (isRunAniCoint && coinPlus > 0) {
        countUpFrame(coinPlus, shown, step, cointGift, saved, txtCointPlus, txtCointAll);
        co_await engine::nextFrame();
    }
    if (isRunAniCoint) showBonusRow(rowPlus, 0);
}

void eventPanelWin::eventClaimX() {
    click();
    if (m_claimPaid) return;
    // The texts are left for CompleteMethod to change, so a cancelled video does not disturb the
    // count.
    m_claimVideo.ask(*this, &eventPanelWin::CompleteMethod);
}

void eventPanelWin::CompleteMethod(bool completed, std::string advertiser) {
    if (!completed || m_claimPaid) return;
    m_claimPaid = true;
    setText(txtCointPlus, "0");
    showBonusRow(rowPlus, 0);
    isRunAniCoint = false;
    if (auto* b = btnClaimX.get()) b->setActive(false);
    payClaimX(*this);
}

void eventPanelWin::showProgress(float fill, int percent) {
    if (auto* bar = imgBarProcess.get()) bar->setFillAmount(fill);
    if (auto* lock = imgLockProcess.get()) lock->setFillAmount(1.0f - fill);
    if (auto* t = txtProcess.get()) t->text = std::to_string(percent) + "%";
}

void eventPanelWin::eventProcessUp() {
    // The index needs no check because onEnable calls this only with a valid one. processNow is a
    // whole percent: 40 becomes a fill of 0.4 for the bar and 0.6 for the lock image.
    const dataProcess& row = listDataProcess[static_cast<size_t>(infoPlayer::indexProcess)];
    const float now = static_cast<float>(infoPlayer::processNow) * 0.01f;
    if (auto* bar = imgBarProcess.get()) bar->setFillAmount(now);
    if (auto* lock = imgLockProcess.get()) lock->setFillAmount(1.0f - now);
    if (auto* t = txtProcess.get()) t->text = percentText(now);
    if (auto* icon = imgIconProcess.get()) icon->sprite = row.sprIcon;
    startCoroutine(runProcess(static_cast<float>(row.ratioOneProcess) * 0.01f));
}

engine::Routine eventPanelWin::runProcess(float ratio) {
    co_await engine::waitSeconds(1.0);
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipProcess);
    // Taken before the commit below, which may reset processNow to 0; the bar has to start from
    // the old value.
    const float old = static_cast<float>(infoPlayer::processNow);
    float count = 0;
    // Committed before the bar moves: the bar only redraws.
    const int rows = static_cast<int>(listDataProcess.size());
    if (infoPlayer::indexProcess >= 0 && infoPlayer::indexProcess < rows) {
        // With processNow 80 and a row of 30 the sum is 110: 0 is stored and indexProcess moves
        // on, while the bar, still working from old, climbs from 0.8 and stops at 1.0.
        int now = infoPlayer::processNow + listDataProcess[static_cast<size_t>(infoPlayer::indexProcess)].ratioOneProcess;
        if (now >= 100) {
            now = 0; // the excess over 100 is dropped
            profile::add(infoPlayer::indexProcess, 1);
        }
        profile::set(infoPlayer::processNow, now);
    }
    while (count < ratio) {
        // Each frame adds a fiftieth of ratio, so the bar takes about 50 frames whatever the row's
        // size. The inner min keeps the last step from passing ratio.
        count += ratio * 0.02f;
        const float fill = std::min(old * 0.01f + std::min(count, ratio), 1.0f);
        if (auto* bar = imgBarProcess.get()) bar->setFillAmount(fill);
        if (auto* lock = imgLockProcess.get()) lock->setFillAmount(1.0f - fill);
        if (auto* t = txtProcess.get()) t->text = percentText(fill);
        co_await engine::nextFrame();
    }
    const int level = infoPlayer::level;
    // onEnable has already raised level, so a win of level 4 reads 5 here.
    if (infoPlayer::isRate == 0 && level != 0 && level % 5 == 0) {
        showRate();
        co_return;
    }
    // A stored 0 means the gift has just filled up. The next button is started at the same time
    // and, with its shorter wait, begins to grow before the gift panel opens.
    if (infoPlayer::processNow == 0) startCoroutine(showPanelGift());
    startCoroutine(waitShowBtnNext());
}

engine::Routine eventPanelWin::waitShowBtnNext() {
    // The panel may be gone after the wait, so self is checked before any member is used.
    engine::Ref<eventPanelWin> self(this);
    co_await engine::waitSeconds(0.5);
    if (!self) co_return;
    if (auto* n = btnNext.get())
        engine::Tween::scaleTo(n->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
}

engine::Routine eventPanelWin::showPanelGift() {
    engine::Ref<eventPanelWin> self(this);
    co_await engine::waitSeconds(1.0);
    if (!self) co_return;
    if (auto* g = panelGiftProcess.get()) g->setActive(true);
    // runProcess has already moved indexProcess on, so the gift just earned is one row back: index
    // 2 means row 1.
    const int i = infoPlayer::indexProcess - 1;
    if (i >= 0 && i < static_cast<int>(listDataProcess.size()))
        if (auto* icon = iconGiftProcess.get()) icon->sprite = listDataProcess[static_cast<size_t>(i)].sprIcon;
}

void eventPanelWin::claimGiftProcess() {
    click();
    if (m_giftPaid) return;
    m_giftVideo.ask(*this, &eventPanelWin::CompleteMethodGiftProcess);
}

void eventPanelWin::CompleteMethodGiftProcess(bool completed, std::string advertiser) {
    if (!completed || m_giftPaid) return;
    const int i = infoPlayer::indexProcess - 1;
    // Returning before m_giftPaid is set keeps the claim open when no row matches.
    if (i < 0 || i >= static_cast<int>(listDataProcess.size())) return;
    m_giftPaid = true;
    const int id = listDataProcess[static_cast<size_t>(i)].idIcon;
    // The hat is opened and also chosen. Both are stored even when there is no player to put it on
    // at once.
    engine::Prefs::setInt(profile::familyKey(storeKey::HatOpen, id), 1);
    profile::set(infoPlayer::hatSelect, id);
    if (playerManager* player = playerManager::instance.get()) player->updateHat(infoPlayer::hatSelect);
    closeGift();
}

void eventPanelWin::closeGift() {
    click();
    if (auto* g = panelGiftProcess.get()) g->setActive(false);
    startCoroutine(waitShowBtnNext());
}

void eventPanelWin::showRate() {
    if (auto* r = panelRate.get()) r->setActive(true);
}

void eventPanelWin::eventNextLevel() {
    click();
    routeOnward(world(), routeFrom::Result);
}
