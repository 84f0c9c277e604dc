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

namespace {

template <class E>
void addEnumByNames(engine::ComponentRegistry& r, const char* typeName, int count, const char* (*nameOf)(E)) {
    r.addEnum<E>(typeName, {});
    auto& info = const_cast<engine::TypeInfo&>(*engine::typeInfoOf<E>());
    for (int i = 0; i < count; ++i) info.enumValues.emplace_back(nameOf(static_cast<E>(i)), i);
}

} // namespace

void RunModule::registerComponents(engine::ComponentRegistry& r) {
    addEnumByNames<panelType>(r, "panelType", kPanelTypeCount, &panelTypeName);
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
