#include "engine/view/RenderDataComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/view/MaterialSet.h"
#include "engine/view/MaterialSwitcher.h"
#include "engine/view/MeshRenderer.h"

namespace engine {

void registerRenderDataComponents(ComponentRegistry& r) {
    r.addEnum<MeshShape>("MeshShape", {{"Box", static_cast<int>(MeshShape::Box)},
                                       {"Sphere", static_cast<int>(MeshShape::Sphere)},
                                       {"Capsule", static_cast<int>(MeshShape::Capsule)},
                                       {"Cylinder", static_cast<int>(MeshShape::Cylinder)},
                                       {"Cone", static_cast<int>(MeshShape::Cone)},
                                       {"Torus", static_cast<int>(MeshShape::Torus)},
                                       {"Plane", static_cast<int>(MeshShape::Plane)}});
    r.addEnum<MaterialShading>("MaterialShading", {{"Toon", static_cast<int>(MaterialShading::Toon)},
                                                   {"Unlit", static_cast<int>(MaterialShading::Unlit)}});
    r.addStruct<Material>("Material");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<MaterialSet>("MaterialSet");
    r.add<MaterialSwitcher>("MaterialSwitcher");
}

} // namespace engine
