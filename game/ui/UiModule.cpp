/*
 * Enters the UI components, and the plain structs that go with them, into the engine's registry
 * under fixed names.
 */
#include "game/ui/UiModule.h"

#include "game/ui/Init.h"
#include "game/ui/InitNotification.h"
#include "game/ui/PoolUIManager.h"
#include "game/ui/dataProcess.h"
#include "game/ui/eventAniCoint.h"
#include "game/ui/eventLoadSceneConstruction.h"
#include "game/ui/eventLoading.h"
#include "game/ui/eventLoadingInGame.h"
#include "game/ui/eventPanelGamePlay.h"
#include "game/ui/eventPanelLose.h"
#include "game/ui/eventPanelWin.h"
#include "game/ui/eventKeys.h"
#include "game/ui/eventSettings.h"
#include "game/ui/runAniIconBuild.h"

// Each name is a literal apart from the C++ type, so renaming a class leaves its registered name
// as it was. Component classes go through add; dataProcess and rowKey have no Component base and
// go through addStruct.
void UiModule::registerComponents(engine::ComponentRegistry& r) {
    r.add<Init>("Init");
    r.add<InitNotification>("InitNotification");
    r.add<eventPanelGamePlay>("eventPanelGamePlay");
    r.add<eventLoadingInGame>("eventLoadingInGame");
    r.add<eventLoading>("eventLoading");
    r.add<eventLoadSceneConstruction>("eventLoadSceneConstruction");
    r.addStruct<dataProcess>("dataProcess");
    r.add<eventPanelWin>("eventPanelWin");
    r.add<eventPanelLose>("eventPanelLose");
    r.add<eventAniCoint>("eventAniCoint");
    r.add<PoolUIManager>("PoolUIManager");
    r.add<runAniIconBuild>("runAniIconBuild");
    r.addStruct<rowLanguage>("rowLanguage");
    r.add<eventSettings>("eventSettings");
    // rowKey is the element type of eventKeys::listKeys, and is entered just before the component
    // that holds it.
    r.addStruct<rowKey>("rowKey");
    r.add<eventKeys>("eventKeys");
}
