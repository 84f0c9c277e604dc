/*
 * Keeps one cached copy of the player's settings in front of the saved preferences. Reads go
 * through current(), which fills the cache from the store while `loaded` is false. Each setter
 * returns early if nothing would change; otherwise it updates the cache, then the store, and
 * invokes `changed` last, so a listener that calls settings() already sees the new value. The
 * setters touch no world; applyKeys carries the key settings over to one.
 */
#include "game/core/Accessibility.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"

namespace accessibility {
namespace {

Settings& cached() {
    static Settings s;
    return s;
}

Settings read() {
    Settings s;
    s.tapToRun = engine::Prefs::getInt(key::tapToRun) != 0;
    const int p = engine::Prefs::getInt(key::palette);
    // A value no palette has (a hand-edited save) is the normal one.
    s.palette = p >= 0 && p < static_cast<int>(std::size(kPaletteNames)) ? static_cast<Palette>(p) : Palette::Normal;
    s.reducedMotion = engine::Prefs::getInt(key::reducedMotion) != 0;
    // A saved size that is not on offer is dropped, leaving the default of 100.
    const int size = engine::Prefs::getInt(key::textSize);
    for (int offered : kTextSizes)
        if (offered == size) s.textSize = offered;
    const std::string keys = engine::Prefs::getString(key::keyMap);
    std::string why;
    if (!keys.empty() && !s.keys.parse(keys, why))
        // The saved text stays as it was until the player chooses keys again.
        engine::Log::error("progress: the saved keys ('" + std::string(key::keyMap) + "') cannot be read: " + why +
                           "; the default keys are used");
    return s;
}

// Setting `loaded` back to false makes the next access read the store again and overwrite the
// cache.
Settings& current() {
    if (!loaded) {
        cached() = read();
        loaded = true;
    }
    return cached();
}

} // namespace

const Settings& settings() { return current(); }

void setTapToRun(bool on) {
    if (current().tapToRun == on) return;
    current().tapToRun = on;
    engine::Prefs::setInt(key::tapToRun, on ? 1 : 0);
    changed.invoke(Setting::TapToRun);
}

void setPalette(Palette p) {
    if (!engine::enumName(kPaletteNames, p)[0] || current().palette == p) return;
    current().palette = p;
    engine::Prefs::setInt(key::palette, static_cast<int>(p));
    changed.invoke(Setting::Palette);
}

void setReducedMotion(bool on) {
    if (current().reducedMotion == on) return;
    current().reducedMotion = on;
    engine::Prefs::setInt(key::reducedMotion, on ? 1 : 0);
    changed.invoke(Setting::ReducedMotion);
}

// For 140 the distances to 100, 125 and 150 are 40, 15 and 10, so 150 is chosen. The comparison
// with the current size comes after this rounding, so asking for 105 while at 100 saves nothing
// and tells nobody.
void setTextSize(int percent) {
    int best = kTextSizes[0];
    for (int offered : kTextSizes)
        if (std::abs(offered - percent) < std::abs(best - percent)) best = offered;
    if (current().textSize == best) return;
    current().textSize = best;
    engine::Prefs::setInt(key::textSize, best);
    changed.invoke(Setting::TextSize);
}

void setKeys(const engine::KeyMap& keys) {
    if (current().keys.sameKeys(keys)) return;
    current().keys.setKeys(keys);
    engine::Prefs::setString(key::keyMap, keys.text());
    changed.invoke(Setting::Keys);
}

Palette nextPalette(Palette p) {
    const int n = static_cast<int>(std::size(kPaletteNames));
    // The remainder wraps the last palette round to the first: (3 + 1) % 4 = 0. This relies on the
    // values running from 0 in step with the table.
    return static_cast<Palette>((static_cast<int>(p) + 1) % n);
}

// 150 wraps to 100, and a size not on offer also restarts at 100.
int nextTextSize(int percent) {
    for (size_t i = 0; i < std::size(kTextSizes); ++i)
        if (kTextSizes[i] == percent) return kTextSizes[(i + 1) % std::size(kTextSizes)];
    return kTextSizes[0];
}

float tweenSeconds(float seconds) {
    if (!settings().reducedMotion) return seconds;
    // 0.24 s becomes 0.08 s, while 0.6 s would give 0.2 s and is cut to 0.1 s.
    return std::min(seconds / 3.0f, 0.1f);
}

// steeringPresses is a copy, so a later change of tap to run needs another call to reach this
// world.
void applyKeys(engine::World& world) {
    auto& keys = world.system<engine::KeyMap>();
    keys.setKeys(settings().keys);
    keys.steeringPresses = settings().tapToRun;
}

} // namespace accessibility
