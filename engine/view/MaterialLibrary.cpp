/*
 * Stores materials by name and warns once for each missing name until that name is defined.
 */
#include "engine/view/MaterialLibrary.h"

#include "engine/core/Log.h"

namespace engine {

void MaterialLibrary::define(const Material& m) {
    m_materials[m.name] = m;
    m_reportedMissing.erase(m.name);
    // Makes MeshRenderer::resolveMaterial repeat its lookup, even where it had cached null.
    ++m_revision;
}

const Material* MaterialLibrary::find(std::string_view name) const {
    auto it = m_materials.find(std::string(name));
    if (it != m_materials.end()) return &it->second;
    if (m_reportedMissing.insert(std::string(name)).second)
        Log::warning("material \"" + std::string(name) + "\" is not defined; drawing the renderer's own colour");
    return nullptr;
}

} // namespace engine
