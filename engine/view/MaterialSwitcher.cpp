/*
 * Writes a material name into each target renderer, either picked by index from the list or given
 * directly.
 */
#include "engine/view/MaterialSwitcher.h"

#include "engine/core/Log.h"

namespace engine {

void MaterialSwitcher::describe(TypeBuilder<MaterialSwitcher>& t) {
    t.field("renderers", &MaterialSwitcher::renderers)
        .field("materials", &MaterialSwitcher::materials)
        .field("index", &MaterialSwitcher::index);
    t.op("select", &MaterialSwitcher::select).op("wear", &MaterialSwitcher::wear);
}

void MaterialSwitcher::select(int i) {
    if (i < 0 || i >= static_cast<int>(materials.size())) {
        Log::warning("MaterialSwitcher on " + gameObject().path() + ": no material " + std::to_string(i) + " (has " +
                     std::to_string(materials.size()) + ")");
        return;
    }
    index = i;
    apply();
}

// Leaves index alone, so afterwards current() may differ from materials[index].
void MaterialSwitcher::wear(std::string name) {
    m_current = std::move(name);
    // References that resolve to null are skipped.
    for (auto& r : renderers)
        if (MeshRenderer* mr = r.get()) mr->material = m_current;
}

const std::string& MaterialSwitcher::current() const { return m_current; }

void MaterialSwitcher::apply() {
    // Also reached from awake, where an empty list or out-of-range index leaves the renderers' own
    // materials in place without a warning.
    if (index >= 0 && index < static_cast<int>(materials.size())) wear(materials[index]);
}

} // namespace engine
