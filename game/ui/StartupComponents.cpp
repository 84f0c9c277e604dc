/*
 * Adds two component types to the registry, each under its class name.
 */
#include "game/ui/StartupComponents.h"

#include "game/ui/Init.h"
#include "game/ui/InitNotification.h"

void registerStartupComponents(engine::ComponentRegistry& r) {
    r.add<Init>("Init");
    r.add<InitNotification>("InitNotification");
}
