/*
 * Keeps the player's keyboard choices as one list of key names per action and turns a named key
 * into the interface key it stands for. routeNamedKey finds the action with actionOf, translates
 * it with routedAs and hands the result to routeKey, unless a waiting capture takes the press.
 * bind and parse change the lists under two rules: a key sits on one action, and no action is left
 * without a key. text writes the form parse reads back, which is why bind refuses names holding
 * its separators.
 */
#include "engine/ui/KeyMap.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void KeyMap::reset() {
    m_keys.assign(kKeyActionCount, {});
    auto set = [this](KeyAction a, std::vector<std::string> keys) { m_keys[static_cast<size_t>(a)] = std::move(keys); };
    set(KeyAction::Run, {"Space"});
    set(KeyAction::Up, {"Up"});
    set(KeyAction::Down, {"Down"});
    set(KeyAction::Left, {"Left"});
    set(KeyAction::Right, {"Right"});
    set(KeyAction::SteerLeft, {"A"});
    set(KeyAction::SteerRight, {"D"});
    set(KeyAction::Press, {"Return"});
    set(KeyAction::Next, {"Tab"});
    set(KeyAction::Sound, {"M"});
}

bool KeyMap::fixed(std::string_view key) {
    return std::any_of(std::begin(kFixedKeys), std::end(kFixedKeys), [&](const char* k) { return key == k; });
}

// Names are compared exactly, case included. Since a key sits on one action, the first match is
// the only one.
std::optional<KeyAction> KeyMap::actionOf(std::string_view key) const {
    for (size_t a = 0; a < m_keys.size(); ++a)
        for (const std::string& k : m_keys[a])
            if (k == key) return static_cast<KeyAction>(a);
    return std::nullopt;
}

KeyMap::BindResult KeyMap::bind(KeyAction a, std::string_view key) {
    BindResult r;
    if (key.empty() || fixed(key) || key.find_first_of("=;,") != std::string_view::npos) return r;
    std::vector<std::string>& mine = m_keys[static_cast<size_t>(a)];
    if (mine.size() == 1 && mine[0] == key) {
        r.outcome = Outcome::Unchanged;
        return r;
    }
    // Looked up before our list is overwritten; afterwards the search could find the key under our
    // own action and miss its real holder. Binding "Up" to Run on the default map finds the holder
    // Up: Run becomes {Up}, and the action Up loses that key and gains Space.
    const std::optional<KeyAction> holder = actionOf(key);
    std::vector<std::string> old = mine;
    // If the key was one of several on this action, the rest are dropped here and pass to no other
    // action.
    mine.assign(1, std::string(key));
    r.outcome = Outcome::Bound;
    if (holder && *holder != a) {
        // The other action keeps its other keys and gains ours, so it is never left without one.
        std::vector<std::string>& theirs = m_keys[static_cast<size_t>(*holder)];
        theirs.erase(std::remove(theirs.begin(), theirs.end(), key), theirs.end());
        for (std::string& k : old)
            if (k != key && std::find(theirs.begin(), theirs.end(), k) == theirs.end()) theirs.push_back(std::move(k));
        r.outcome = Outcome::Swapped;
        r.other = *holder;
    }
    return r;
}

std::string KeyMap::text() const {
    std::string out;
    for (const auto& row : kKeyActionNames) {
        if (!out.empty()) out += ';';
        out += row.name;
        out += '=';
        const auto& keys = keysOf(row.value);
        for (size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + keys[i];
    }
    return out;
}

bool KeyMap::parse(std::string_view text, std::string& error) {
    // Filled aside and moved into m_keys after the last check, so that a failure halfway cannot
    // leave a mixed map.
    std::vector<std::vector<std::string>> keys(kKeyActionCount);
    std::vector<bool> seen(kKeyActionCount, false);
    auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    size_t at = 0;
    // The bound is <= so that an empty piece counts: an empty text, or one ending in ';', yields
    // an empty item and fails for want of '='.
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(at, end - at);
        at = end + 1;
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos) return fail("'" + std::string(item) + "' is not action=keys");
        KeyAction a{};
        if (!enumFromName(kKeyActionNames, item.substr(0, eq), a))
            return fail("no action '" + std::string(item.substr(0, eq)) + "'");
        if (seen[static_cast<size_t>(a)]) return fail("action '" + std::string(item.substr(0, eq)) + "' twice");
        seen[static_cast<size_t>(a)] = true;
        std::string_view list = item.substr(eq + 1);
        size_t k = 0;
        while (k <= list.size()) {
            size_t comma = list.find(',', k);
            if (comma == std::string_view::npos) comma = list.size();
            const std::string key(list.substr(k, comma - k));
            k = comma + 1;
            if (key.empty()) return fail("an empty key for '" + std::string(enumName(kKeyActionNames, a)) + "'");
            if (fixed(key)) return fail("'" + key + "' is fixed and cannot be put on an action");
            // The search covers this action's own list as well, so "run=Space,Space" is refused.
            for (const auto& other : keys)
                if (std::find(other.begin(), other.end(), key) != other.end())
                    return fail("'" + key + "' is on two actions");
            keys[static_cast<size_t>(a)].push_back(key);
        }
        if (end == text.size()) break;
    }
    for (const auto& row : kKeyActionNames)
        if (keys[static_cast<size_t>(row.value)].empty()) return fail(std::string("no key for '") + row.name + "'");
    m_keys = std::move(keys);
    return true;
}

void KeyMap::capture(const std::string& key) {
    if (!m_capture) return;
    if (captureObserver) captureObserver(key);
    // The callback may start the next capture, so it is taken out first.
    auto done = std::move(m_capture);
    // A moved-from std::function may still hold something; without this, capturing() could stay
    // true.
    m_capture = nullptr;
    done(key);
}

std::optional<GameKey> KeyMap::routedAs(KeyAction a, bool shift) {
    switch (a) {
    case KeyAction::Run: return GameKey::Space;
    case KeyAction::Up: return GameKey::Up;
    case KeyAction::Down: return GameKey::Down;
    case KeyAction::Left: return GameKey::Left;
    case KeyAction::Right: return GameKey::Right;
    case KeyAction::SteerLeft: return GameKey::SteerLeft;
    case KeyAction::SteerRight: return GameKey::SteerRight;
    case KeyAction::Press: return GameKey::Enter;
    case KeyAction::Next: return shift ? GameKey::ShiftTab : GameKey::Tab;
    case KeyAction::Sound: break;
    }
    return std::nullopt;
}

std::optional<KeyAction> routeNamedKey(World& world, PadControls& pad, const std::string& name, bool down, bool shift) {
    KeyMap& keys = world.system<KeyMap>();
    // Releases pass through even while capturing, so a run or steer key held since before the
    // capture is let go. The empty result keeps the caller from flipping the sound on a captured
    // press.
    if (keys.capturing() && down) {
        keys.capture(name);
        return std::nullopt;
    }
    const std::optional<KeyAction> action = keys.actionOf(name);
    if (!action) return std::nullopt;
    // routeKey returns true only for Escape and PadB, which routedAs never gives, so its result is
    // dropped.
    if (const std::optional<GameKey> k = KeyMap::routedAs(*action, shift)) routeKey(world, pad, *k, down);
    return action;
}

} // namespace engine
