#pragma once
#include "engine/core/Action.h"
#include "engine/core/EnumNames.h"
#include "engine/core/KeptStatic.h"
#include "engine/ui/KeyMap.h"

namespace engine {
class World;
}

// The player's settings for playing without holding a finger down, with
// colours some eyes cannot tell apart, without motion and flashes, with
// bigger texts, and with keys of their own. Saved with the progress, one key
// each, written only when the player changes one (an old save reads as the
// defaults); read from the store the first time they are asked for.
namespace accessibility {

enum class Palette { Normal, Deuteranopia, Protanopia, Tritanopia };
constexpr engine::EnumName<Palette> kPaletteNames[] = {{Palette::Normal, "normal"},
                                                       {Palette::Deuteranopia, "deuteranopia"},
                                                       {Palette::Protanopia, "protanopia"},
                                                       {Palette::Tritanopia, "tritanopia"}};

// Text sizes offered, in per cent of the layout's own.
constexpr int kTextSizes[] = {100, 125, 150};

// Which setting changed (the argument of `changed`).
enum class Setting { TapToRun, Palette, ReducedMotion, TextSize, Keys };
constexpr engine::EnumName<Setting> kSettingNames[] = {{Setting::TapToRun, "tapToRun"},
                                                       {Setting::Palette, "palette"},
                                                       {Setting::ReducedMotion, "reducedMotion"},
                                                       {Setting::TextSize, "textSize"},
                                                       {Setting::Keys, "keys"}};

namespace key {
inline constexpr const char* tapToRun = "accessTapToRun";           // int, 1 = a tap starts and stops the run
inline constexpr const char* palette = "accessPalette";             // int, a Palette
inline constexpr const char* reducedMotion = "accessReducedMotion"; // int, 1 = on
inline constexpr const char* textSize = "accessTextSize";           // int, per cent (one of kTextSizes)
inline constexpr const char* keyMap = "keyMap";                     // text, engine::KeyMap::text()
} // namespace key

struct Settings {
    bool tapToRun = false;
    Palette palette = Palette::Normal;
    bool reducedMotion = false; // no camera shake, no full-screen flashes, shorter panel tweens
    int textSize = 100;
    engine::KeyMap keys;
};

// The settings now (the store's, read on first use after a start).
const Settings& settings();
inline Palette palette() { return settings().palette; }
inline int textSize() { return settings().textSize; }
inline bool tapToRun() { return settings().tapToRun; }
inline bool reducedMotion() { return settings().reducedMotion; }

// Each saves its key and tells `changed`, when the value moved.
void setTapToRun(bool on);
void setPalette(Palette p);
void setReducedMotion(bool on);
void setTextSize(int percent); // the nearest offered size
void setKeys(const engine::KeyMap& keys);

// The next value of a cycling button: normal, deuteranopia, protanopia, tritanopia, normal...
Palette nextPalette(Palette p);
int nextTextSize(int percent);

// A panel tween's length under reduced motion (a third, at most 0.1 s).
float tweenSeconds(float seconds);

// Puts the saved key map on the world's keyboard (engine::KeyMap), and with
// tap to run lets steering keys hold the pointer by themselves.
void applyKeys(engine::World& world);

// Told after a setting changed, with which one. Listen with an owner
// (engine::listenAsHolder or add(fn, this)) and removeOwner(this) when going.
inline engine::Action<Setting> changed = engine::keep(changed, {}, "accessibility::changed");
// Whether settings() has read the store since the last reset of the statics.
inline bool loaded = engine::keep(loaded, false, "accessibility::loaded");

} // namespace accessibility
