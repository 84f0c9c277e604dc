#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/view/Material.h"

namespace engine {

// Defines named materials from a scene: on awake each entry goes into the
// world's MaterialLibrary (replacing one of the same name).
class MaterialSet : public Component {
public:
    std::vector<Material> materials;

    static void describe(TypeBuilder<MaterialSet>& t);
    void awake() override;
};

} // namespace engine
