#include "game/core/infoPalette.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/view/MaterialLibrary.h"

std::optional<typePalette> paletteFromName(std::string_view name) {
    for (const auto& entry : kTypePaletteNames) {
        const std::string_view known = entry.name;
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < known.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(known[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return entry.value;
    }
    return std::nullopt;
}

void dataPaletteColour::describe(engine::TypeBuilder<dataPaletteColour>& t) {
    t.field("material", &dataPaletteColour::material).field("color", &dataPaletteColour::color);
}

void dataPalette::describe(engine::TypeBuilder<dataPalette>& t) {
    t.field("palette", &dataPalette::palette)
        .field("materials", &dataPalette::materials)
        .field("barCrowd", &dataPalette::barCrowd)
        .field("barCastle", &dataPalette::barCastle);
}

void infoPalette::describe(engine::TypeBuilder<infoPalette>& t) { t.field("listPalette", &infoPalette::listPalette); }

void infoPalette::awake() {
    engine::claimInstance(instance, this);
    apply(world(), chosen());
}

const dataPalette* infoPalette::row(typePalette p) const {
    for (const dataPalette& r : listPalette)
        if (r.palette == p) return &r;
    return nullptr;
}

typePalette infoPalette::chosen() {
    if (forced >= 0) return static_cast<typePalette>(forced);
    return typePalette::Standard;
}

void infoPalette::apply(engine::World& world, typePalette p) {
    auto& lib = world.system<engine::MaterialLibrary>();
    lib.clearColourOverrides();
    if (const infoPalette* table = instance.get())
        if (const dataPalette* r = table->row(p))
            for (const dataPaletteColour& c : r->materials) lib.setColourOverride(c.material, c.color);
    shown = static_cast<int>(p);
    ++revision;
}
