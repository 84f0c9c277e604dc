#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyMap.h"
#include "engine/ui/Text.h"

// One action's button of the keys panel.
struct rowKey {
    std::string action; // a KeyMap action's name ("run", "left")
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> keyLabel; // the action's keys now

    static void describe(engine::TypeBuilder<rowKey>& t);
};

// The keys panel, opened from the settings: a tap on an action waits for a
// key, which becomes that action's (another action that had it takes this
// one's old keys, and the status line says so); Escape keeps the old key and
// is itself never given away, so the way back stays open. DEFAULTS puts back
// the keys the game began with. Every change is saved at once.
class eventKeys : public engine::Component {
public:
    std::vector<rowKey> listKeys;
    engine::Ref<engine::Text> txtStatus;
    engine::Color colorWaiting{0.78f, 0.31f, 0.0f, 1};
    engine::Color colorIdle{0.08f, 0.40f, 0.75f, 1};

    static void describe(engine::TypeBuilder<eventKeys>& t);

    void onEnable() override;
    void onDisable() override;

    void eventOpenClose(bool isOpen);
    // Waits for the key of this action (an unknown name changes nothing).
    void chooseAction(std::string action);
    void restoreDefaults();
    // Every button's keys, and which one waits.
    void showKeys();

    // A key as the panel writes it ("Return" is ENTER).
    static std::string keyLabel(const std::string& key);
    static std::string keysLabel(const std::vector<std::string>& keys);

private:
    void keyPressed(engine::KeyAction action, const std::string& key);
    std::string actionName(engine::KeyAction a);
    bool m_waiting = false;
    engine::KeyAction m_action = engine::KeyAction::Run;
};
