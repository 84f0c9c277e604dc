#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Subsystem.h"
#include "engine/view/Material.h"

namespace engine {

class World;

// The world's named materials. Scenes define them with MaterialSet; code may
// define or change them directly. A changed material shows on the next frame.
class MaterialLibrary : public Subsystem {
public:
    explicit MaterialLibrary(World&) {}

    // Adds or replaces the material of that name.
    void define(const Material& m);
    // Null when there is none of that name (reported once per name).
    const Material* find(std::string_view name) const;
    bool contains(std::string_view name) const { return m_materials.count(std::string(name)) != 0; }
    size_t size() const { return m_materials.size(); }
    // A colour that wins over what scenes define for that name until the
    // overrides are cleared (a player's palette): it applies to the material
    // now and to every later definition of it, as scenes and spawned
    // prefabs define their materials again.
    void setColourOverride(const std::string& name, const Color& colour);
    // Puts every overridden material back to the colour last defined for it.
    void clearColourOverrides();
    // Bumped on every change, so a renderer can cache lookups per frame.
    uint64_t revision() const { return m_revision; }

private:
    std::unordered_map<std::string, Material> m_materials;
    std::unordered_map<std::string, Color> m_overrides;
    std::unordered_map<std::string, Color> m_defined; // the defined colour under an override
    mutable std::unordered_set<std::string> m_reportedMissing;
    uint64_t m_revision = 1;
};

} // namespace engine
