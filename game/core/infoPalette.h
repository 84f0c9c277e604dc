#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/KeptStatic.h"
#include "engine/core/SingleInstance.h"
#include "game/core/Accessibility.h"

namespace engine {
class World;
}

// One material's colour under a palette.
struct dataPaletteColour {
    std::string material;
    engine::Color color;

    static void describe(engine::TypeBuilder<dataPaletteColour>& t);
};

// What a palette changes: material colours (the crowd's, the enemies', the
// trap buttons') and the strength bar's two sides, which are interface
// images rather than materials.
struct dataPalette {
    accessibility::Palette palette = accessibility::Palette::Normal;
    std::vector<dataPaletteColour> materials; // the normal row leaves the scenes' own
    engine::Color barCrowd;
    engine::Color barCastle;

    static void describe(engine::TypeBuilder<dataPalette>& t);
};

// The table of palettes (Prefabs/Palettes in the run scene). As it wakes, and
// whenever the player picks another in the settings, it puts the chosen
// palette on the world's materials.
class infoPalette : public engine::Component {
public:
    static inline engine::InstanceSlot<infoPalette> instance{engine::ClaimStep::WhenCreated};

    std::vector<dataPalette> listPalette;

    void awake() override;
    void onDestroy() override;

    // The first row of that palette, or null.
    const dataPalette* row(accessibility::Palette p) const;

    // The palette shown now (an accessibility::Palette's value) and a count bumped by
    // every apply, so interface parts painted from it (the strength bar)
    // repaint while they show.
    static int shown;
    static uint64_t revision;
    // The palette --palette asked for, over the saved setting until the
    // player picks one; -1: none.
    static int forced;

    static accessibility::Palette shownPalette() { return static_cast<accessibility::Palette>(shown); }
    // The palette to show: --palette's, else the player's choice.
    static accessibility::Palette chosen();
    // Re-colours the world's materials for `p` at once (also mid-level:
    // materials defined later, such as a boss's, take it too).
    static void apply(engine::World& world, accessibility::Palette p);

    static void describe(engine::TypeBuilder<infoPalette>& t);
};

inline int infoPalette::shown = engine::keep(infoPalette::shown, 0, "infoPalette::shown");
inline uint64_t infoPalette::revision = engine::keep(infoPalette::revision, uint64_t{0}, "infoPalette::revision");
// The palette of that name (as the settings name it: normal, deuteranopia, ...).
std::optional<accessibility::Palette> paletteFromName(std::string_view name);

inline int infoPalette::forced = engine::keep(infoPalette::forced, -1, "infoPalette::forced");
