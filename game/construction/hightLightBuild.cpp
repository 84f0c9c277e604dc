#include "game/construction/hightLightBuild.h"
#include "engine/core/SingleInstance.h"

#include "game/construction/buildManager.h"

void hightLightBuild::start() { engine::claimInstance(instance, this); }

void hightLightBuild::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void hightLightBuild::runHightLightBuild1(typeConstruction type, engine::Vec3 posBuild) {
    if (buildManager* m = buildManager::instance.get()) m->runSound("build");
    transform().setPosition(posBuild);
    if (auto* smoke = particleSystemSmoke1.get()) smoke->play();
    if (auto* icon = parentIconBuild.get()) icon->setActive(true);
    startCoroutine(runHightLightBuild2(type));
}

engine::Routine hightLightBuild::runHightLightBuild2(typeConstruction type) {
    co_await engine::waitSeconds(1.0);
    buildManager* m = buildManager::instance.get();
    if (m) m->eventUpgradeConstruction(type, true);
    if (auto* smoke = particleSystemSmoke2.get()) smoke->play();
    if (auto* icon = parentIconBuild.get()) icon->setActive(false);
    if (m) m->runSound("buildFinish");
}
