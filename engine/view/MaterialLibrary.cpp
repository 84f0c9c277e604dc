/*
 * Keeps each material with the colour in force, and beside it the defined colour that an override
 * hides. Changes bump the revision, so cached lookups know to refresh.
 */
#include "engine/view/MaterialLibrary.h"

#include "engine/core/Log.h"

namespace engine {

void MaterialLibrary::define(const Material& m) {
    Material& slot = m_materials[m.name];
    slot = m;
    if (auto o = m_overrides.find(m.name); o != m_overrides.end()) {
        // Overwrites the saved colour, so clearing restores the newest definition.
        m_defined[m.name] = m.color;
        slot.color = o->second;
    }
    m_reportedMissing.erase(m.name);
    ++m_revision;
}

void MaterialLibrary::setColourOverride(const std::string& name, const Color& colour) {
    // Kept even when no such material exists yet; define() applies it later.
    m_overrides[name] = colour;
    if (auto it = m_materials.find(name); it != m_materials.end()) {
        // Saves only the first time: red overridden by blue, then green, must still go back to
        // red.
        m_defined.try_emplace(name, it->second.color);
        it->second.color = colour;
    }
    ++m_revision;
}

void MaterialLibrary::clearColourOverrides() {
    for (const auto& [name, colour] : m_defined)
        if (auto it = m_materials.find(name); it != m_materials.end()) it->second.color = colour;
    m_defined.clear();
    m_overrides.clear();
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
