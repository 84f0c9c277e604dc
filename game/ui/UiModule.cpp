#include "game/ui/UiModule.h"

#include "game/ui/Init.h"
#include "game/ui/InitNotification.h"
#include "game/ui/eventLoadSceneConstruction.h"
#include "game/ui/eventLoading.h"
#include "game/ui/eventLoadingInGame.h"
#include "game/ui/eventPanelGamePlay.h"

void UiModule::registerComponents(engine::ComponentRegistry& r) {
    r.add<Init>("Init");
    r.add<InitNotification>("InitNotification");
    r.add<eventPanelGamePlay>("eventPanelGamePlay");
    r.add<eventLoadingInGame>("eventLoadingInGame");
    r.add<eventLoading>("eventLoading");
    r.add<eventLoadSceneConstruction>("eventLoadSceneConstruction");
}

void UiModule::resetStatics() {
    InitNotification::instance = nullptr;
    eventLoadingInGame::instance = nullptr;
    eventPanelGamePlay::instance = nullptr;
}
