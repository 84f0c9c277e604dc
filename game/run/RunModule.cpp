#include "game/run/RunModule.h"

#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/run/moveCamera.h"
#include "game/run/panel.h"
#include "game/run/panelType.h"
#include "game/run/startGame.h"
#include "game/run/wallMap.h"

void RunModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("panelType", kPanelTypeNames);
    r.addStruct<panel>("panel");
    r.add<eventLoadLevel>("eventLoadLevel");
    r.add<eventPanelGame>("eventPanelGame");
    r.add<GameManager>("GameManager");
    r.add<Drag>("Drag");
    r.add<wallMap>("wallMap");
    r.add<moveCamera>("moveCamera");
    r.add<cameraController>("cameraController");
    r.add<startGame>("startGame");
    r.add<eventHomVang>("eventHomVang");
}

void RunModule::resetStatics() {
    eventLoadLevel::levelLoad = 0;
    Drag::isDragLeft = true;
    Drag::isDragRight = true;
}
