/*
 * Makes the render data types known to content files by name and gives sprite fields a set of
 * accepted names. The types go into the registry passed in, while the sprite names are supplied by
 * a callback that reads sprites.json from whichever content directory it is handed.
 */
#include "engine/view/RenderDataComponents.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"
#include "engine/view/MaterialSet.h"
#include "engine/view/MaterialSwitcher.h"
#include "engine/view/MeshRenderer.h"

namespace engine {

void registerRenderDataComponents(ComponentRegistry& r) {
    r.addEnum("MeshShape", kMeshShapeNames);
    r.addEnum("MaterialShading", kMaterialShadingNames);
    r.addStruct<Material>("Material");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<MaterialSet>("MaterialSet");
    r.add<MaterialSwitcher>("MaterialSwitcher");

    // A sprite field names a key of sprites.json (its drawing is checked when the renderer starts).
    ContentValidator::instance().addNameSource(FieldKind::Sprite, [](const std::string& contentDir) {
        std::vector<std::string> names;
        std::ifstream in(std::filesystem::path(contentDir) / "sprites.json");
        // With exceptions turned off, a missing or malformed file gives a discarded value instead
        // of a throw, so is_object() fails and the list stays empty.
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_object() && doc.contains("sprites") && doc["sprites"].is_object())
            for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) names.push_back(it.key());
        return names;
    });
}

} // namespace engine
