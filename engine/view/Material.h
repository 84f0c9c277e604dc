#pragma once
#include "engine/core/EnumNames.h"
#include <string>

#include "engine/content/TypeInfo.h"

namespace engine {

// How a surface is lit: toon (banded light and a rim) or unlit (flat colour,
// for glowing things such as gates and effects).
enum class MaterialShading { Toon, Unlit };
constexpr EnumName<MaterialShading> kMaterialShadingNames[] = {{MaterialShading::Toon, "Toon"}, {MaterialShading::Unlit, "Unlit"}};

// A named look that renderers share: a colour and a shading. Changing a
// material in the library changes every renderer that names it.
struct Material {
    std::string name;
    Color color{};
    MaterialShading shading = MaterialShading::Toon;
    float rim = 0.35f; // strength of the light rim on toon surfaces, 0..1

    static void describe(TypeBuilder<Material>& t);
};

} // namespace engine
