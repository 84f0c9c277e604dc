#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "engine/core/Math.h"
#include "engine/input/PadControls.h"

class Application;

// Plays a script against the game at 60 frames a second of simulated time
// and collects the report. The window shell renders through the frame hook
// and saves screenshots through the screenshot hook; headless runs have
// neither (a screenshot step then fails).
class ScriptRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // Script coordinates are pixels of a 1080 x 1920 screen, origin top-left.
    static constexpr float kScriptWidth = 1080.0f;
    static constexpr float kScriptHeight = 1920.0f;

    ScriptRunner(Application& app, Script script);

    std::function<void()> frameHook;
    std::function<bool(const std::string& file, std::string& error)> screenshotHook;
    // Size of the screen the pointer lives on (script points are scaled to it).
    int screenWidth = 1080;
    int screenHeight = 1920;

    // Runs every step; false when a step failed (the report says why).
    bool run();
    const nlohmann::ordered_json& report() const { return m_report; }
    nlohmann::ordered_json& report() { return m_report; }
    const std::string& error() const { return m_error; }

    // Runs frames for `seconds` of simulated time; `shown` false leaves the
    // frame hook out (a window draws none of them: the quick way to a later moment).
    void runFrames(double seconds, bool shown = true);
    // A callback that threw (the world's guard caught it) fails the run:
    // the report says "error" with the first message. False when failed.
    bool checkFailures();

private:
    bool runStep(const ScriptStep& s, bool& stop);
    void frame(bool shown = true);
    engine::Vec2 toScreen(float x, float y) const;

    Application& m_app;
    Script m_script;
    engine::PadControls m_pad; // what key steps hold: the run, the steering
    nlohmann::ordered_json m_report;
    std::string m_error;
};

// Writes the report to a file, or to standard output when the name is empty.
bool writeReport(const nlohmann::ordered_json& report, const std::string& file, std::string& error);
