/*
 * Copies a scene's material list into the world's library on awake; among duplicate names the last
 * entry wins.
 */
#include "engine/view/MaterialSet.h"

#include "engine/core/World.h"
#include "engine/view/MaterialLibrary.h"

namespace engine {

void MaterialSet::describe(TypeBuilder<MaterialSet>& t) { t.field("materials", &MaterialSet::materials); }

void MaterialSet::awake() {
    auto& lib = world().system<MaterialLibrary>();
    for (const Material& m : materials) lib.define(m);
}

} // namespace engine
