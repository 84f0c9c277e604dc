#include "engine/view/MeshRendererRegistry.h"

#include "engine/view/MeshRenderer.h"

namespace engine {

void MeshRendererRegistry::add(MeshRenderer& r) {
    if (r.m_registryIndex >= 0) return;
    r.m_registryIndex = static_cast<int32_t>(m_items.size());
    m_items.push_back(&r);
}

void MeshRendererRegistry::remove(MeshRenderer& r) {
    const int32_t i = r.m_registryIndex;
    if (i < 0 || i >= static_cast<int32_t>(m_items.size()) || m_items[i] != &r) return;
    // Swap with the last: order does not matter, the renderer batches anyway.
    MeshRenderer* last = m_items.back();
    m_items[i] = last;
    last->m_registryIndex = i;
    m_items.pop_back();
    r.m_registryIndex = -1;
}

} // namespace engine
