#include "game/meta/MetaModule.h"

void MetaModule::registerComponents(engine::ComponentRegistry&) {}

void MetaModule::resetStatics() {}
