#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class MeshRenderer;
class World;

// Every mesh renderer that is enabled on an object active in the hierarchy,
// kept up to date by their onEnable/onDisable, so the renderer collects its
// draw list each frame without walking the scene or allocating.
class MeshRendererRegistry : public Subsystem {
public:
    explicit MeshRendererRegistry(World&) { m_items.reserve(4096); }

    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    const std::vector<MeshRenderer*>& items() const { return m_items; }
    size_t size() const { return m_items.size(); }

private:
    std::vector<MeshRenderer*> m_items;
};

} // namespace engine
