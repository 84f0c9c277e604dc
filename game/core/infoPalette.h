#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/KeptStatic.h"
#include "engine/core/SingleInstance.h"
#include "game/core/typePalette.h"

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
    typePalette palette = typePalette::Standard;
    std::vector<dataPaletteColour> materials; // the Standard row leaves the scenes' own
    engine::Color barCrowd;
    engine::Color barCastle;

    static void describe(engine::TypeBuilder<dataPalette>& t);
};

// The table of palettes (Prefabs/Palettes in the run scene). As it wakes it
// puts the chosen palette on the world's materials.
class infoPalette : public engine::Component {
public:
    static inline engine::InstanceSlot<infoPalette> instance{engine::ClaimStep::WhenCreated};

    std::vector<dataPalette> listPalette;

    void awake() override;

    // The first row of that palette, or null.
    const dataPalette* row(typePalette p) const;

    // The palette shown now (a typePalette's value) and a count bumped by
    // every apply, so interface parts painted from it (the strength bar)
    // repaint while they show.
    static int shown;
    static uint64_t revision;
    // The palette --palette asked for, over the player's setting; -1: none.
    static int forced;

    static typePalette shownPalette() { return static_cast<typePalette>(shown); }
    // The palette to show: --palette's, else the player's choice.
    static typePalette chosen();
    // Re-colours the world's materials for `p` at once (also mid-level:
    // materials defined later, such as a boss's, take it too).
    static void apply(engine::World& world, typePalette p);

    static void describe(engine::TypeBuilder<infoPalette>& t);
};

inline int infoPalette::shown = engine::keep(infoPalette::shown, 0, "infoPalette::shown");
inline uint64_t infoPalette::revision = engine::keep(infoPalette::revision, uint64_t{0}, "infoPalette::revision");
inline int infoPalette::forced = engine::keep(infoPalette::forced, -1, "infoPalette::forced");
