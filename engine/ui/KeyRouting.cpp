/*
 * Sends game keys to the interface focus or the run control, and maps script names to GameKey
 * values. For a key that can both move the focus and drive the run, routeKey asks KeyFocus first
 * and calls PadControls only when KeyFocus::key returns false. Releases bypass the focus. The
 * result carries news for Escape and PadB alone; for the other keys it is false.
 */
#include "engine/ui/KeyRouting.h"

#include "engine/core/World.h"
#include "engine/input/PadControls.h"
#include "engine/ui/KeyFocus.h"

namespace engine {

namespace {

struct Named {
    const char* name;
    GameKey key;
};
// gameKeyNames lists these in this order. The names are independent of KeyMap: Enter here is
// Return there, and A is SteerLeft whatever the player's map says.
constexpr Named kNames[] = {
    {"Up", GameKey::Up},         {"Down", GameKey::Down},       {"Left", GameKey::Left},
    {"Right", GameKey::Right},   {"A", GameKey::SteerLeft},     {"D", GameKey::SteerRight},
    {"Tab", GameKey::Tab},       {"Shift+Tab", GameKey::ShiftTab}, {"Enter", GameKey::Enter},
    {"Space", GameKey::Space},   {"Escape", GameKey::Escape},   {"PadA", GameKey::PadA},
    {"PadB", GameKey::PadB},     {"PadUp", GameKey::PadUp},     {"PadDown", GameKey::PadDown},
    {"PadLeft", GameKey::PadLeft}, {"PadRight", GameKey::PadRight},
};

} // namespace

// On an unknown name, key keeps the value it had.
bool gameKeyFromName(std::string_view name, GameKey& key) {
    for (const Named& n : kNames)
        if (name == n.name) {
            key = n.key;
            return true;
        }
    return false;
}

std::string gameKeyNames() {
    std::string out;
    for (const Named& n : kNames) out += (out.empty() ? "" : ", ") + std::string(n.name);
    return out;
}

bool routeKey(World& world, PadControls& pad, GameKey key, bool down) {
    using R = PadControls::Run;
    using S = PadControls::Steer;
    // Nothing here remembers whether the focus took the press, so the release is sent either way.
    // Keys that hold nothing, such as Tab or PadDown, fall to the default.
    if (!down) {
        switch (key) {
        case GameKey::Up:
        case GameKey::Space: pad.setRun(R::Key, false); break;
        case GameKey::PadA: pad.setRun(R::PadButton, false); break;
        case GameKey::Left:
        case GameKey::SteerLeft: pad.setSteer(S::KeyLeft, false); break;
        case GameKey::Right:
        case GameKey::SteerRight: pad.setSteer(S::KeyRight, false); break;
        case GameKey::PadLeft: pad.setSteer(S::PadLeft, false); break;
        case GameKey::PadRight: pad.setSteer(S::PadRight, false); break;
        default: break;
        }
        return false;
    }
    KeyFocus& focus = world.system<KeyFocus>();
    switch (key) {
    case GameKey::Up:
        if (!focus.key(UiKey::Up)) pad.setRun(R::Key, true);
        break;
    case GameKey::Down:
    case GameKey::PadDown: focus.key(UiKey::Down); break;
    // Unlike the keyboard's Up, this does not start a run when the focus declines it.
    case GameKey::PadUp: focus.key(UiKey::Up); break;
    case GameKey::Left:
        if (!focus.key(UiKey::Left)) pad.setSteer(S::KeyLeft, true);
        break;
    case GameKey::Right:
        if (!focus.key(UiKey::Right)) pad.setSteer(S::KeyRight, true);
        break;
    case GameKey::PadLeft:
        if (!focus.key(UiKey::Left)) pad.setSteer(S::PadLeft, true);
        break;
    case GameKey::PadRight:
        if (!focus.key(UiKey::Right)) pad.setSteer(S::PadRight, true);
        break;
    case GameKey::SteerLeft: pad.setSteer(S::KeyLeft, true); break;
    case GameKey::SteerRight: pad.setSteer(S::KeyRight, true); break;
    case GameKey::Tab: focus.key(UiKey::Next); break;
    case GameKey::ShiftTab: focus.key(UiKey::Previous); break;
    case GameKey::Enter: focus.key(UiKey::Accept); break;
    case GameKey::Space:
        if (!focus.key(UiKey::Press)) pad.setRun(R::Key, true);
        break;
    case GameKey::PadA:
        if (!focus.key(UiKey::Press)) pad.setRun(R::PadButton, true);
        break;
    case GameKey::Escape:
    // pressBack is true when a way back was pressed, so the negation reports an unused key.
    case GameKey::PadB: return !focus.pressBack();
    }
    return false;
}

} // namespace engine
