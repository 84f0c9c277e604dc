#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/view/MeshRenderer.h"

namespace engine {

// The swappable material of a character's body: a list of material names
// (the skins) and the renderers that wear it. select(i) puts material i on
// every target; an index out of range is ignored with a log line.
class MaterialSwitcher : public Component {
public:
    std::vector<Ref<MeshRenderer>> renderers;
    std::vector<std::string> materials;
    int index = 0;

    static void describe(TypeBuilder<MaterialSwitcher>& t);
    void awake() override { apply(); }

    void select(int i);
    // Puts a material by name on every target (need not be in the list).
    void wear(std::string materialName);
    const std::string& current() const;

private:
    void apply();
    std::string m_current;
};

} // namespace engine
