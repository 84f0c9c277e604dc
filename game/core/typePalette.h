#pragma once
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

// The colour sets a player can choose: the game's own, and one for each
// kind of colour-blind sight, tuned so the pairs the game relies on stay
// apart for it.
enum class typePalette { Standard = 0, Deuteranopia = 1, Protanopia = 2, Tritanopia = 3 };

constexpr engine::EnumName<typePalette> kTypePaletteNames[] = {
    {typePalette::Standard, "Standard"},
    {typePalette::Deuteranopia, "Deuteranopia"},
    {typePalette::Protanopia, "Protanopia"},
    {typePalette::Tritanopia, "Tritanopia"},
};
static_assert(engine::enumIsDense(kTypePaletteNames));

constexpr const char* typePaletteName(typePalette p) { return engine::enumName(kTypePaletteNames, p); }

// The palette of that name, in any case ("deuteranopia" or "Deuteranopia").
std::optional<typePalette> paletteFromName(std::string_view name);
