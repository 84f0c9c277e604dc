/*
 * Registers all four material fields with the type builder under their own names.
 */
#include "engine/view/Material.h"

namespace engine {

void Material::describe(TypeBuilder<Material>& t) {
    t.field("name", &Material::name)
        .field("color", &Material::color)
        .field("shading", &Material::shading)
        .field("rim", &Material::rim);
}

} // namespace engine
