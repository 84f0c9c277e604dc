#pragma once
#include <string>
#include <string_view>

namespace engine {

class PadControls;
class World;

// The keys and pad buttons the game listens to, whatever reads them (the
// window's events, a browser's, a script's).
enum class GameKey {
    Up, Down, Left, Right, // arrows
    SteerLeft, SteerRight, // A and D: steering only
    Tab, ShiftTab, Enter, Space, Escape,
    PadA, PadB, PadUp, PadDown, PadLeft, PadRight,
};

// Names as scripts write them: "Up", "Down", "Left", "Right", "A", "D",
// "Tab", "Shift+Tab", "Enter", "Space", "Escape", "PadA", "PadB", "PadUp",
// "PadDown", "PadLeft", "PadRight".
bool gameKeyFromName(std::string_view name, GameKey& key);
std::string gameKeyNames(); // the list above, comma-separated, for messages

// Gives a key to the focus first (KeyFocus), then to the run control: Space,
// Up and the pad's A hold the run, the arrows and A/D steer. A release always
// goes to the run control, which lets go of what it held. Returns true for an
// Escape or B that nothing took: the caller's pause.
bool routeKey(World& world, PadControls& pad, GameKey key, bool down);

} // namespace engine
