// The keyboard's map: binding a key (and what happens to the action that had
// it), the keys no map may take, and the saved text in both directions.
#include <gtest/gtest.h>

#include "engine/ui/KeyMap.h"

namespace {

using engine::KeyAction;
using engine::KeyMap;
using Keys = std::vector<std::string>;

// These look-ups go from key to action. The whole default list, with Up, Down, Right and Tab, is
// pinned through text() further down.
TEST(KeyMap, TheDefaultsAreTheKeysTheGameBeganWith) {
    const KeyMap m;
    EXPECT_EQ(m.actionOf("Space"), KeyAction::Run);
    EXPECT_EQ(m.actionOf("Left"), KeyAction::Left);
    EXPECT_EQ(m.actionOf("A"), KeyAction::SteerLeft);
    EXPECT_EQ(m.actionOf("D"), KeyAction::SteerRight);
    EXPECT_EQ(m.actionOf("Return"), KeyAction::Press);
    EXPECT_EQ(m.actionOf("M"), KeyAction::Sound);
    EXPECT_EQ(m.actionOf("Escape"), std::nullopt) << "Escape is no action's: it is always back";
}

// One bind on a fresh default map. `other` and `theirs` are read only when the outcome is Swapped;
// the other rows fill them with Run and an empty list.
struct BindCase {
    const char* what;
    KeyAction action;
    const char* key;
    KeyMap::Outcome outcome;
    KeyAction other;   // for Swapped
    Keys mine;         // the action's keys after
    Keys theirs;       // the other action's keys after (Swapped)
};

TEST(KeyMap, AnActionWithTwoKeysGivesOneUpAndKeepsTheOther) {
    KeyMap m;
    std::string error;
    // By default each action has a single key, so the two keys for Run come from a text. It lists
    // every action because parse refuses a text that leaves one out.
    ASSERT_TRUE(m.parse("run=Space,W;up=Up;down=Down;left=Left;right=Right;steerLeft=A;steerRight=D;press=Return;"
                        "next=Tab;sound=M",
                        error))
        << error;
    // W is Run's second key. Sound takes it and its old M goes to Run in W's place, so Run's list
    // goes from Space, W to Space, M.
    const KeyMap::BindResult r = m.bind(KeyAction::Sound, "W");
    EXPECT_EQ(r.outcome, KeyMap::Outcome::Swapped);
    EXPECT_EQ(m.keysOf(KeyAction::Run), (Keys{"Space", "M"}));
    EXPECT_EQ(m.keysOf(KeyAction::Sound), Keys{"W"});
}

TEST(KeyMap, BindingMovesOrSwapsOrRefuses) {
    using O = KeyMap::Outcome;
    // On the default map Run has Space, Sound has M and SteerLeft has A. Binding Run to M
    // therefore leaves Run with M and hands Space to Sound.
    const BindCase cases[] = {
        {"a free key", KeyAction::Run, "W", O::Bound, KeyAction::Run, {"W"}, {}},
        {"another action's only key", KeyAction::Run, "M", O::Swapped, KeyAction::Sound, {"M"}, {"Space"}},
        {"a steering key", KeyAction::Run, "A", O::Swapped, KeyAction::SteerLeft, {"A"}, {"Space"}},
        {"its only key again", KeyAction::Run, "Space", O::Unchanged, KeyAction::Run, {"Space"}, {}},
        {"Escape", KeyAction::Run, "Escape", O::Refused, KeyAction::Run, {"Space"}, {}},
        {"the frame figures' key", KeyAction::Sound, "F3", O::Refused, KeyAction::Run, {"M"}, {}},
        {"no key", KeyAction::Run, "", O::Refused, KeyAction::Run, {"Space"}, {}},
        {"a name the saved text cannot hold", KeyAction::Run, "a;b", O::Refused, KeyAction::Run, {"Space"}, {}},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new map for each row, so no bind builds on the one before.
        KeyMap m;
        const KeyMap::BindResult r = m.bind(c.action, c.key);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(m.keysOf(c.action), c.mine);
        if (c.outcome == O::Swapped) {
            EXPECT_EQ(r.other, c.other);
            EXPECT_EQ(m.keysOf(c.other), c.theirs);
        }
        // The rule behind swapping: whatever the outcome, no action may be left without a key.
        for (const auto& row : engine::kKeyActionNames) EXPECT_FALSE(m.keysOf(row.value).empty()) << row.name;
    }
}

TEST(KeyMap, TheSavedTextReadsBackAsTheSameMap) {
    KeyMap m;
    m.bind(KeyAction::Run, "W");
    // A key name with a space in it must come back as one key.
    m.bind(KeyAction::Left, "Left Shift");
    // `back` starts with the defaults, so it can equal `m` only if parse replaced Space and Left.
    KeyMap back;
    std::string error;
    ASSERT_TRUE(back.parse(m.text(), error)) << error;
    EXPECT_TRUE(back.sameKeys(m));
    EXPECT_EQ(back.keysOf(KeyAction::Left), Keys{"Left Shift"});
    EXPECT_EQ(KeyMap().text(),
              "run=Space;up=Up;down=Down;left=Left;right=Right;steerLeft=A;steerRight=D;press=Return;next=Tab;sound=M");
}

TEST(KeyMap, ATextNoMapWritesIsRefusedWithItsReasonAndChangesNothing) {
    // Holds every action but run, so each row that uses it sets only the run part and what
    // follows. It already gives Tab to next, which is why "run=Tab" clashes.
    const std::string rest = ";up=Up;down=Down;left=Left;right=Right;steerLeft=A;steerRight=D;press=Return;next=Tab;sound=M";
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not action=keys"},
        {"run=W" + rest + ";jump=J", "no action 'jump'"},
        {"run=W" + rest + ";run=X", "'run' twice"},
        {"run=" + rest, "empty key"},
        {"run=F3" + rest, "'F3' is fixed"},
        {"run=Tab" + rest, "'Tab' is on two actions"},
        {"run=W;up=Up", "no key for 'down'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KeyMap m;
        // Moves the map off its defaults first. A failed parse that fell back to the defaults
        // would then show in text(), as would one that kept the valid "run=W" read before the bad
        // "jump=J".
        m.bind(KeyAction::Sound, "K");
        const std::string before = m.text();
        std::string error;
        EXPECT_FALSE(m.parse(c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(m.text(), before);
    }
}

TEST(KeyMap, ACaptureTakesOneKeyAndTellsTheObserverFirst) {
    KeyMap m;
    std::vector<std::string> seen;
    // Both callbacks write to one list, so it shows their order as well as how often each was
    // called.
    m.captureObserver = [&](const std::string& k) { seen.push_back("observer " + k); };
    EXPECT_FALSE(m.capturing());
    m.capture("W"); // nobody waits: nothing happens
    m.beginCapture([&](const std::string& k) { seen.push_back("done " + k); });
    EXPECT_TRUE(m.capturing());
    m.capture("W");
    EXPECT_FALSE(m.capturing());
    // The W above ended the capture, so X must reach neither the observer nor the finished
    // callback.
    m.capture("X");
    EXPECT_EQ(seen, (std::vector<std::string>{"observer W", "done W"}));
}

TEST(KeyMap, ActionsRouteAsTheInterfaceKeys) {
    using engine::GameKey;
    // The flag changes Next from Tab to ShiftTab but leaves Press at Enter. Sound has no interface
    // key, so it routes to nothing.
    EXPECT_EQ(KeyMap::routedAs(KeyAction::Run, false), GameKey::Space);
    EXPECT_EQ(KeyMap::routedAs(KeyAction::Next, false), GameKey::Tab);
    EXPECT_EQ(KeyMap::routedAs(KeyAction::Next, true), GameKey::ShiftTab);
    EXPECT_EQ(KeyMap::routedAs(KeyAction::Press, true), GameKey::Enter);
    EXPECT_EQ(KeyMap::routedAs(KeyAction::Sound, false), std::nullopt);
}

} // namespace
