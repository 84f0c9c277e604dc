/*
 * Adds Camera to the component registry under its content name.
 */
#include "engine/view/ViewRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/view/Camera.h"

namespace engine {

void registerViewComponents(ComponentRegistry& r) { r.add<Camera>("Camera"); }

} // namespace engine
