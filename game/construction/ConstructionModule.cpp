#include "game/construction/ConstructionModule.h"

void ConstructionModule::registerComponents(engine::ComponentRegistry&) {}

void ConstructionModule::resetStatics() {}
