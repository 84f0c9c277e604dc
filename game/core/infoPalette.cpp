/*
 * Recolours materials to suit the palette in use. The component holds a table of palettes from
 * content; on waking, and whenever the palette setting changes, apply replaces the material
 * library's colour overrides with those of the matching row. A palette in forced goes before the
 * player's setting until the player picks one.
 */
#include "game/core/infoPalette.h"

#include "engine/core/World.h"
#include "engine/view/MaterialLibrary.h"

std::optional<accessibility::Palette> paletteFromName(std::string_view name) {
    accessibility::Palette p{};
    if (!engine::enumFromName(accessibility::kPaletteNames, name, p)) return std::nullopt;
    return p;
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

// The slot is claimed before apply runs, because apply finds the table through instance.
void infoPalette::awake() {
    engine::claimInstance(instance, this);
    apply(world(), chosen());
    accessibility::changed.add(
        [this](accessibility::Setting s) {
            if (s != accessibility::Setting::Palette) return;
            forced = -1; // the player's own pick wins over --palette
            apply(world(), chosen());
        },
        this);
}

// The listener captures this, so it must go before the object does.
void infoPalette::onDestroy() { accessibility::changed.removeOwner(this); }

const dataPalette* infoPalette::row(accessibility::Palette p) const {
    for (const dataPalette& r : listPalette)
        if (r.palette == p) return &r;
    return nullptr;
}

// Any negative value of forced means none; 0 is a real palette.
accessibility::Palette infoPalette::chosen() {
    if (forced >= 0) return static_cast<accessibility::Palette>(forced);
    return accessibility::palette();
}

void infoPalette::apply(engine::World& world, accessibility::Palette p) {
    auto& lib = world.system<engine::MaterialLibrary>();
    // Cleared first, so materials that the new palette does not list lose the old one's colour.
    lib.clearColourOverrides();
    if (const infoPalette* table = instance.get())
        if (const dataPalette* r = table->row(p))
            for (const dataPaletteColour& c : r->materials) lib.setColourOverride(c.material, c.color);
    // Updated even when no table or row was found, and revision rises even if the palette is the
    // same as before.
    shown = static_cast<int>(p);
    ++revision;
}
