#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/KeyRouting.h"

namespace engine {

class World;

// What the player can put on a key of their own choosing.
// Left and Right move the focus when it shows and steer otherwise; the steer
// actions only steer, so they never take the focus in a run.
enum class KeyAction { Run, Up, Down, Left, Right, SteerLeft, SteerRight, Press, Next, Sound };
constexpr EnumName<KeyAction> kKeyActionNames[] = {
    {KeyAction::Run, "run"},           {KeyAction::Up, "up"},
    {KeyAction::Down, "down"},         {KeyAction::Left, "left"},
    {KeyAction::Right, "right"},       {KeyAction::SteerLeft, "steerLeft"},
    {KeyAction::SteerRight, "steerRight"}, {KeyAction::Press, "press"},
    {KeyAction::Next, "next"},         {KeyAction::Sound, "sound"},
};
constexpr size_t kKeyActionCount = std::size(kKeyActionNames);

// The keyboard's keys by name (the platform's key names: "Space", "Up",
// "Return", "W"), each on one action. Escape is always back and F3 always
// the frame figures: neither can be taken, so no map locks a player out.
//
// A world holds the map its window's keys go through (world.system<KeyMap>());
// the game sets it from the player's saved choice.
class KeyMap : public Subsystem {
public:
    static constexpr const char* kFixedKeys[] = {"Escape", "AC Back", "F3"};

    KeyMap() { reset(); }
    explicit KeyMap(World&) { reset(); }

    // Space runs; the arrows, A and D, Return, Tab and M as the game began with.
    void reset();
    static bool fixed(std::string_view key);

    const std::vector<std::string>& keysOf(KeyAction a) const { return m_keys[static_cast<size_t>(a)]; }
    std::optional<KeyAction> actionOf(std::string_view key) const;

    enum class Outcome {
        Bound,     // the key is the action's now (its only key)
        Swapped,   // the key was another action's: that one takes this action's old keys
        Unchanged, // it already was the action's only key
        Refused,   // a fixed key, or no key at all
    };
    struct BindResult {
        Outcome outcome = Outcome::Refused;
        KeyAction other = KeyAction::Run; // for Swapped: the action that had the key
    };
    BindResult bind(KeyAction a, std::string_view key);

    // "run=Space;up=Up;left=Left,A;..." in action order, and back.
    std::string text() const;
    // False with a reason (and the map unchanged) for a text no map writes:
    // an unknown action, a fixed key, one key on two actions, an action left without a key.
    bool parse(std::string_view text, std::string& error);

    // Waiting for a key to bind: the window's next key press goes to `done`
    // instead of the game (an empty name when Escape cancelled it).
    void beginCapture(std::function<void(const std::string& key)> done) { m_capture = std::move(done); }
    bool capturing() const { return static_cast<bool>(m_capture); }
    // The key pressed while capturing; tells the observer first (a recording).
    void capture(const std::string& key);
    void cancelCapture() { m_capture = nullptr; }
    std::function<void(const std::string& key)> captureObserver;

    // Steering keys and the pad's steering hold the pointer by themselves
    // (the game's tap to run: nothing is held to keep running).
    bool steeringPresses = false;

    // The interface key an action's press routes as (Next with Shift goes
    // back); none for Sound, which is the window's own switch.
    static std::optional<GameKey> routedAs(KeyAction a, bool shift);

    // Takes another map's keys (not its capture or observer).
    void setKeys(const KeyMap& o) { m_keys = o.m_keys; }
    bool sameKeys(const KeyMap& o) const { return m_keys == o.m_keys; }

private:
    std::vector<std::vector<std::string>> m_keys; // per action, in kKeyActionNames order
    std::function<void(const std::string&)> m_capture;
};

// A keyboard key by its name, as a window names it: a press is taken by a
// capture that awaits one, else (and every release) routed as its action (routeKey). Returns
// the action, so the caller can flip the sound on Sound; none for a key no
// action has. Escape and F3 are the caller's before this.
std::optional<KeyAction> routeNamedKey(World& world, PadControls& pad, const std::string& name, bool down, bool shift);

} // namespace engine
