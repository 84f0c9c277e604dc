/*
 * Lets the player give an action another key. chooseAction opens a capture on the world's KeyMap,
 * keyPressed receives the result, tries it on a copy of the saved keys and, if accepted, stores
 * and applies that copy through accessibility. showKeys draws from the saved settings plus
 * m_waiting and m_action, so it is called last, after those have changed.
 */
#include "game/ui/eventKeys.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Strings.h"
#include "game/core/Accessibility.h"
#include "game/core/SoundManager.h"

void rowKey::describe(engine::TypeBuilder<rowKey>& t) {
    t.field("action", &rowKey::action).field("background", &rowKey::background).field("keyLabel", &rowKey::keyLabel);
}

void eventKeys::describe(engine::TypeBuilder<eventKeys>& t) {
    t.field("listKeys", &eventKeys::listKeys)
        .field("txtStatus", &eventKeys::txtStatus)
        .field("colorWaiting", &eventKeys::colorWaiting)
        .field("colorIdle", &eventKeys::colorIdle);
    t.op("eventOpenClose", &eventKeys::eventOpenClose)
        .op("chooseAction", &eventKeys::chooseAction)
        .op("restoreDefaults", &eventKeys::restoreDefaults);
    // Reports rows whose action is not in kKeyActionNames; showKeys skips such a row and
    // chooseAction refuses its name.
    t.rule([](const eventKeys& k, engine::RuleReport& r) {
        for (const rowKey& row : k.listKeys) {
            engine::KeyAction a{};
            if (!engine::enumFromName(engine::kKeyActionNames, row.action, a))
                r.fail("listKeys", "no key action '" + row.action + "'");
        }
    });
}

namespace {
void clickSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
}
} // namespace

void eventKeys::onEnable() {
    // Cleared before showKeys, which would otherwise draw a row as waiting.
    m_waiting = false;
    if (engine::Text* t = txtStatus.get()) t->showText("keys.hint");
    showKeys();
}

void eventKeys::onDisable() {
    // A panel that goes away stops waiting, so the next key is the game's again.
    if (m_waiting) world().system<engine::KeyMap>().cancelCapture();
    m_waiting = false;
}

void eventKeys::eventOpenClose(bool isOpen) {
    clickSound();
    gameObject().setActive(isOpen);
}

// The text id is "keys." plus the action's name, so "run" looks up "keys.run".
std::string eventKeys::actionName(engine::KeyAction a) {
    return world().system<engine::Localization>().text(std::string("keys.") + engine::enumName(engine::kKeyActionNames, a));
}

void eventKeys::chooseAction(std::string action) {
    engine::KeyAction a{};
    if (!engine::enumFromName(engine::kKeyActionNames, action, a)) {
        engine::Log::error("keys: no action '" + action + "'");
        return;
    }
    clickSound();
    m_waiting = true;
    m_action = a;
    // The callback holds a plain this, which is why onDisable has to cancel an open capture. The
    // action is captured by value, so the key goes to the action this capture was opened for,
    // whatever m_action says by then.
    world().system<engine::KeyMap>().beginCapture([this, a](const std::string& key) { keyPressed(a, key); });
    if (engine::Text* t = txtStatus.get()) t->showText("keys.waiting", {{"action", actionName(a)}});
    showKeys();
}

void eventKeys::keyPressed(engine::KeyAction action, const std::string& key) {
    m_waiting = false;
    engine::Text* status = txtStatus.get();
    const std::string name = actionName(action);
    // An empty key means that no new one was chosen: the status line says the old key is kept, and
    // nothing is stored.
    if (key.empty()) {
        if (status) status->showText("keys.kept", {{"action", name}});
        showKeys();
        return;
    }
    // The bind is tried on a local map, so a refused key leaves the saved settings as they were.
    engine::KeyMap keys;
    keys.setKeys(accessibility::settings().keys);
    const std::vector<std::string> old = keys.keysOf(action);
    const engine::KeyMap::BindResult r = keys.bind(action, key);
    using O = engine::KeyMap::Outcome;
    if (r.outcome == O::Refused) {
        if (status) status->showText("keys.fixed", {{"key", keyLabel(key)}});
    } else {
        // Store first, then apply: applyKeys is given only the world, not the new keys.
        accessibility::setKeys(keys);
        accessibility::applyKeys(world());
        // Without a status text the new key still counts; only the message is dropped.
        if (!status) {
        } else if (r.outcome == O::Swapped) {
            // "old" is read from the map after the bind, so it lists what the other action holds
            // now. If "left" had A and "run" takes it, the line shows the keys that "run" gave up
            // to "left".
            status->showText("keys.swapped", {{"key", keyLabel(key)}, {"action", name}, {"other", actionName(r.other)},
                                              {"old", keysLabel(keys.keysOf(r.other))}});
        } else {
            status->showText("keys.bound", {{"action", name}, {"key", keyLabel(key)}});
        }
    }
    showKeys();
}

void eventKeys::restoreDefaults() {
    clickSound();
    // An open capture is ended first, or the next key pressed would be bound on top of the
    // restored defaults.
    if (m_waiting) world().system<engine::KeyMap>().cancelCapture();
    m_waiting = false;
    // A newly built KeyMap carries the default keys.
    accessibility::setKeys(engine::KeyMap{});
    accessibility::applyKeys(world());
    if (engine::Text* t = txtStatus.get()) t->showText("keys.reset");
    showKeys();
}

std::string eventKeys::keyLabel(const std::string& key) {
    if (key == "Return") return "ENTER";
    std::string out = key;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string eventKeys::keysLabel(const std::vector<std::string>& keys) {
    std::string out;
    // The separator goes before each key but the first: "a" and "Left" give "A, LEFT", and an
    // empty list gives an empty string.
    for (const std::string& k : keys) out += (out.empty() ? "" : ", ") + keyLabel(k);
    return out;
}

void eventKeys::showKeys() {
    const engine::KeyMap& keys = accessibility::settings().keys;
    for (const rowKey& row : listKeys) {
        engine::KeyAction a{};
        if (!engine::enumFromName(engine::kKeyActionNames, row.action, a)) continue;
        // Both tests are needed, because m_action keeps the last chosen action after the waiting
        // is over.
        const bool waiting = m_waiting && a == m_action;
        if (engine::Image* bg = row.background.get()) bg->color = waiting ? colorWaiting : colorIdle;
        if (engine::Text* t = row.keyLabel.get()) t->setText(waiting ? "..." : keysLabel(keys.keysOf(a)));
    }
}
