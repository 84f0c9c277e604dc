/*
 * Plays the build effect in two halves around a one-second wait, with runHightLightBuild1 starting
 * the first half and the coroutine runHightLightBuild2 doing the rest.
 */
#include "game/construction/hightLightBuild.h"
#include "engine/core/SingleInstance.h"


void hightLightBuild::start() { engine::claimInstance(instance, this); }

void hightLightBuild::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void hightLightBuild::runHightLightBuild1(engine::Vec3 posBuild, std::function<void()> built,
                                         std::function<void()> finished) {
    transform().setPosition(posBuild);
    if (auto* smoke = particleSystemSmoke1.get()) smoke->play();
    if (auto* icon = parentIconBuild.get()) icon->setActive(true);
    startCoroutine(runHightLightBuild2(std::move(built), std::move(finished)));
}

// The callbacks are taken by value so that they live in the coroutine's own frame across the wait,
// after the caller has returned. Either may be empty and is then skipped.
engine::Routine hightLightBuild::runHightLightBuild2(std::function<void()> built, std::function<void()> finished) {
    co_await engine::waitSeconds(1.0);
    if (built) built();
    if (auto* smoke = particleSystemSmoke2.get()) smoke->play();
    if (auto* icon = parentIconBuild.get()) icon->setActive(false);
    if (finished) finished();
}
