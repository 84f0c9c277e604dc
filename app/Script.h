#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One step of a headless script (see the README for the list).
struct ScriptStep {
    enum class Kind {
        Wait, PointerDown, PointerMove, PointerUp, Drag, Click, AdvanceClock, Focus, Pause, Quit, Dump, Screenshot, Scroll,
        Key, KeyDown, KeyUp, Skip, Press
    };
    Kind kind = Kind::Wait;
    double seconds = 0;         // wait, skip, drag, advanceClock; scroll: wheel notches
    float x = 0, y = 0;         // pointer steps; drag start
    float toX = 0, toY = 0;     // drag end
    bool flag = false;          // focus, pause
    std::string text;           // click path, dump label, screenshot file, key name (press: the keyboard's)
    size_t index = 0;           // position in the script, for messages
};

// A whole script, checked before anything runs so a malformed one is a
// usage error and not half a run.
struct Script {
    std::vector<ScriptStep> steps;

    // Parses the JSON text; on failure `error` names the step and the problem.
    static std::optional<Script> parse(const std::string& json, const std::string& fileName, std::string& error);
    static std::optional<Script> load(const std::string& file, std::string& error);
    static std::string describe(const ScriptStep& s);
};
