/*
 * Runs the panel shown after a lost level. Opening it pays the result first and only then starts
 * the coin count, so the routine merely redraws money that is already paid. A rewarded video can
 * bring the multiplied payout, and m_claimPaid links the two paths: setting it blocks a second
 * payout and also ends the count. The replay button starts at scale zero and grows once the count
 * has ended.
 */
#include "game/ui/eventPanelLose.h"

#include <cmath>

#include "game/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/Profile.h"
#include "game/core/PanelHelpers.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/ResultRouting.h"
#include "game/ui/ResultText.h"

void eventPanelLose::describe(engine::TypeBuilder<eventPanelLose>& t) {
    t.field("cointGift", &eventPanelLose::cointGift)
        .field("raitoPlus", &eventPanelLose::raitoPlus)
        .field("txtCointAll", &eventPanelLose::txtCointAll)
        .field("txtCointPlus", &eventPanelLose::txtCointPlus)
        .field("rowPlus", &eventPanelLose::rowPlus)
        .field("buttonReplay", &eventPanelLose::buttonReplay)
        .field("txtClaimX", &eventPanelLose::txtClaimX)
        .field("claimX", &eventPanelLose::claimX)
        .field("allCoint", &eventPanelLose::allCoint)
        .field("btnClaimX", &eventPanelLose::btnClaimX)
        .field("timeRunCoin", &eventPanelLose::timeRunCoin);
    t.op("eventClaimX", &eventPanelLose::eventClaimX).op("eventRepeatLevel", &eventPanelLose::eventRepeatLevel);
    // runAniCoint divides by timeRunCoin, so a zero would leave it without a finite step.
    t.rule([](const eventPanelLose& p, engine::RuleReport& r) {
        if (p.timeRunCoin <= 0) r.fail("timeRunCoin", "must be above 0");
        if (p.claimX < 1) r.fail("claimX", "must be at least 1");
        if (p.cointGift < 0 || p.raitoPlus < 0) r.fail("cointGift", "payouts and raitoPlus must not be negative");
    });
}

namespace {

using panelHelpers::click;

} // namespace

void eventPanelLose::onEnable() {
    m_claimVideo.forget();
    m_claimPaid = false;
    // The claim button is not shown again here: once used it stays hidden.
    if (auto* b = buttonReplay.get()) b->transform().setLocalScale(engine::Vec3(0.0f));
    payResult(*this);
    startCoroutine(runAniCoint());
}

engine::Routine eventPanelLose::runAniCoint() {
    co_await engine::waitSeconds(1.0);
    // Only the part above cointGift is counted up: allCoint 150 with cointGift 100 gives 50.
    float coinPlus = static_cast<float>(allCoint) - cointGift;
    const float saved = coinPlus;
    float shown = 0;
    // Rounded up to whole coins: 120 coins over 1 second at a frame of 0.016 s give 1.92, so step
    // is 2.
    const float step = std::ceil(coinPlus / timeRunCoin * world().deltaTime());
    for (;;) {
        // A paid video moved the bonus into the multiplied total: the count stops there.
        if (coinPlus <= 0 || m_claimPaid) {
            showBonusRow(rowPlus, 0);
            if (auto* b = buttonReplay.get())
                engine::Tween::scaleTo(b->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
            co_return;
        }
        countUpFrame(coinPlus, shown, step, cointGift, saved, txtCointPlus, txtCointAll);
        co_await engine::nextFrame();
    }
}

void eventPanelLose::eventClaimX() {
    click();
    // The texts change only when ask accepts the press; a refused one leaves the count as it is.
    if (m_claimPaid || !m_claimVideo.ask(*this, &eventPanelLose::CompleteMethod)) return;
    setText(txtCointPlus, "0");
    setText(txtCointAll, std::to_string(allCoint));
}

void eventPanelLose::CompleteMethod(bool completed, std::string advertiser) {
    // A video that was not completed leaves the flag and the button alone, so a later press can
    // still reach ask.
    if (!completed || m_claimPaid) return;
    m_claimPaid = true;
    if (auto* b = btnClaimX.get()) b->setActive(false);
    payClaimX(*this);
}

void eventPanelLose::eventRepeatLevel() {
    click();
    routeOnward(world(), routeFrom::Result);
}
