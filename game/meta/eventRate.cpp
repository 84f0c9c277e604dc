/*
 * Runs the rating prompt from its scale-in to one of three answers, each of which calls showGift
 * on the rate panel and hides the prompt. closeRate also stores isRate as 1, and the five-star
 * answer goes through it, while the four-star answer leaves isRate as it was.
 */
#include "game/meta/eventRate.h"

#include "game/core/Accessibility.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/core/Profile.h"
#include "game/core/PanelHelpers.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/meta/panelRate.h"

void eventRate::describe(engine::TypeBuilder<eventRate>& t) {
    t.field("bgRate", &eventRate::bgRate).field("thanks", &eventRate::thanks).field("thanksSeconds", &eventRate::thanksSeconds);
    t.op("eventRate5Star", &eventRate::eventRate5Star)
        .op("eventRate4Star", &eventRate::eventRate4Star)
        .op("closeRate", &eventRate::closeRate);
}

namespace {

void resumeWinPanel() {
    if (panelRate* p = panelRate::instance.get()) p->showGift();
}

using panelHelpers::click;

} // namespace

void eventRate::onEnable() {
    if (auto* bg = bgRate.get()) engine::Tween::scaleTo(bg->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
}

void eventRate::closeRate() {
    click();
    resumeWinPanel();
    gameObject().setActive(false);
    profile::set(infoPlayer::isRate, 1);
}

// Pops the thanks object in, holds it and shrinks it away: 0.3 + 1.6 + 0.25 seconds with the
// default hold, if tweenSeconds returns its argument unchanged. Without a thanks object the rating
// still goes through.
void eventRate::thank() {
    engine::GameObject* t = thanks.get();
    if (!t) return;
    t->setActive(true);
    t->transform().setLocalScale(engine::Vec3(0.0f));
    engine::Tween::killTweensOf(t->transform());
    // The tweens outlive the prompt, which hides at once.
    engine::Ref<engine::GameObject> ref(t);
    // Copied so that the callbacks, which run later, need no pointer to this component.
    const float hold = thanksSeconds;
    engine::Tween::scaleTo(t->transform(), 1.0f, accessibility::tweenSeconds(0.3f)).setEase(engine::Ease::OutBack).onComplete([ref, hold] {
        if (engine::GameObject* o = ref.get())
            engine::Tween::scaleTo(o->transform(), 0.0f, 0.25f).setDelay(hold).onComplete([ref] {
                if (engine::GameObject* g = ref.get()) g->setActive(false);
            });
    });
}

void eventRate::eventRate5Star() {
    // The answer is stored before the store page takes the player away.
    closeRate();
    thank();
    auto& services = world().system<engine::Services>();
    services.urls().open(services.storePageUrl());
}

void eventRate::eventRate4Star() {
    click();
    // Left at half size while hidden, so the next onEnable has a visible growth to full size.
    if (auto* bg = bgRate.get()) bg->transform().setLocalScale(engine::Vec3(0.5f));
    resumeWinPanel();
    gameObject().setActive(false);
    thank();
}
