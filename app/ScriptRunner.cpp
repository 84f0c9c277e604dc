/*
 * Plays the steps of a script in order and gathers the outcome in a JSON report. run() hands each
 * step to runStep(), which sends an event to the world, advances simulated time through frame(),
 * or both. Pointer steps other than a drag run no frame of their own, so time passes for them only
 * when a later step runs some. Key steps share m_pad, which carries held keys from one step to the
 * next. A failed step leaves its text in m_error and ends the run; otherwise checkFailures()
 * settles the result.
 */
#include "app/ScriptRunner.h"

#include "engine/core/OwnedFile.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/Application.h"
#include "app/EngineBridge.h"
#include "app/Recording.h"
#include "app/Snapshot.h"
#include "app/SoundSwitch.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/KeyMap.h"
#include "engine/ui/KeyRouting.h"

using json = nlohmann::ordered_json;

ScriptRunner::ScriptRunner(Application& app, Script script) : m_app(app), m_script(std::move(script)) {
    // Both entries must exist from the start: dump steps append to "snapshots", and
    // checkFailures() reads "result" to see whether an error is already reported.
    m_report = {{"snapshots", json::array()}, {"result", "ok"}};
}

// Scales each axis on its own, so a point keeps its share of the width and of the height: (540,
// 960) on a 720 x 1280 screen becomes (360, 640).
engine::Vec2 ScriptRunner::toScreen(float x, float y) const {
    return {x * static_cast<float>(screenWidth) / kScriptWidth, y * static_cast<float>(screenHeight) / kScriptHeight};
}

void ScriptRunner::frame(bool shown) {
    m_pad.setSteeringPresses(m_app.world().system<engine::KeyMap>().steeringPresses);
    // The pad is applied before the step, so keys routed since the last frame count in the frame
    // about to run.
    m_pad.apply(m_app.world().system<engine::Input>(),
                {static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, kFrameSeconds, false);
    m_app.step(kFrameSeconds);
    if (shown && frameHook) frameHook();
}

void ScriptRunner::runFrames(double seconds, bool shown) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.008 s gives
    // none. A quit during the wait ends the loop early.
    const long long frames = std::llround(seconds / kFrameSeconds);
    for (long long i = 0; i < frames && !m_app.world().hasQuit(); ++i) frame(shown);
}

bool ScriptRunner::runStep(const ScriptStep& s, bool& stop) {
    using K = ScriptStep::Kind;
    engine::World& w = m_app.world();
    switch (s.kind) {
    case K::Wait: runFrames(s.seconds); return true;
    case K::Skip: runFrames(s.seconds, false); return true;
    case K::PointerDown: bridge::pointerDown(w, toScreen(s.x, s.y)); return true;
    case K::PointerMove: bridge::pointerMove(w, toScreen(s.x, s.y)); return true;
    case K::PointerUp: bridge::pointerUp(w, toScreen(s.x, s.y)); return true;
    case K::Drag: {
        bridge::pointerDown(w, toScreen(s.x, s.y));
        // At least one frame runs, so a drag of zero seconds still reaches its end point and the
        // division below never has a zero divisor.
        const long long frames = std::max(1LL, std::llround(s.seconds / kFrameSeconds));
        for (long long i = 1; i <= frames && !w.hasQuit(); ++i) {
            frame();
            // Each move follows its frame, so the press is seen at the start point first. A drag
            // from x 100 to 400 in 0.05 s takes 3 frames and moves to 200, 300 and 400. The last
            // move is left for the next frame to see, and no release is sent here.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            bridge::pointerMove(w, toScreen(s.x + (s.toX - s.x) * t, s.y + (s.toY - s.y) * t));
        }
        return true;
    }
    case K::Click: {
        std::string why;
        if (!bridge::click(w, s.text, why)) {
            m_error = Script::describe(s) + ": " + why;
            return false;
        }
        return true;
    }
    case K::AdvanceClock:
        if (m_app.advanceClock(s.seconds)) return true;
        m_error = Script::describe(s) + ": the clock is the system clock (run headless or give --clock)";
        return false;
    case K::Scroll: bridge::scroll(w, static_cast<float>(s.seconds)); return true;
    case K::Key:
    case K::KeyDown:
    case K::KeyUp: {
        engine::GameKey k{};
        engine::gameKeyFromName(s.text, k);
        // A tap is held for one frame, as the shortest real press is.
        if (s.kind != K::KeyUp) engine::routeKey(w, m_pad, k, true);
        // The frame between down and up lets the game see the tap. KeyDown and KeyUp run no frame,
        // so the key stays held through the steps between them.
        if (s.kind == K::Key) {
            frame();
            engine::routeKey(w, m_pad, k, false);
        }
        if (s.kind == K::KeyUp) engine::routeKey(w, m_pad, k, false);
        return true;
    }
    case K::Press: {
        auto& keys = w.system<engine::KeyMap>();
        if (s.text == "Escape") {
            // Always back, as in a window; while a key is awaited it cancels the wait.
            if (keys.capturing()) keys.capture("");
            else engine::routeKey(w, m_pad, engine::GameKey::Escape, true);
            return true;
        }
        // One frame runs after the press and none after the release. The sound switch acts on the
        // press alone, since flipping on the release too would undo it.
        for (bool down : {true, false}) {
            if (engine::routeNamedKey(w, m_pad, s.text, down, false) == engine::KeyAction::Sound && down) {
                if (Recording* r = m_app.recording()) r->sound();
                soundSwitch::flip(w);
            }
            if (down) frame();
        }
        return true;
    }
    case K::Focus: w.sendApplicationFocus(s.flag); return true;
    case K::Pause: w.sendApplicationPause(s.flag); return true;
    case K::Quit:
        w.sendApplicationQuit();
        stop = true;
        return true;
    case K::Dump: m_report["snapshots"].push_back(Snapshot::take(m_app, s.text)); return true;
    case K::Screenshot: {
        // Calling an empty std::function throws, so a run without the hook is turned into an
        // ordinary step error first.
        if (!screenshotHook) {
            m_error = Script::describe(s) + ": screenshots need a window (run without --headless)";
            return false;
        }
        std::string why;
        if (!screenshotHook(s.text, why)) {
            m_error = Script::describe(s) + ": " + why;
            return false;
        }
        return true;
    }
    }
    // Every kind returns inside its case, so only a kind added without one gets here, and it would
    // count as a step that succeeded.
    return true;
}

bool ScriptRunner::run() {
    Snapshot::reset(m_app);
    for (const ScriptStep& s : m_script.steps) {
        bool stop = false;
        if (!runStep(s, stop)) {
            m_report["result"] = "error";
            m_report["error"] = m_error;
            return false;
        }
        // The game can quit by itself in the middle of a step, so the world is asked as well as
        // the flag. The remaining steps are dropped, but caught failures are still checked.
        if (stop || m_app.world().hasQuit()) break;
    }
    return checkFailures();
}

bool ScriptRunner::checkFailures() {
    const engine::World& w = m_app.world();
    // An error already in the report is kept, so a failed step's message is not replaced by a
    // callback's and a repeated call gives the same answer.
    if (w.failureCount() == 0 || m_report["result"] == "error") return m_report["result"] != "error";
    m_error = std::to_string(w.failureCount()) + (w.failureCount() == 1 ? " callback" : " callbacks") +
              " failed; the first: " + w.firstFailure();
    m_report["result"] = "error";
    m_report["error"] = m_error;
    return false;
}

// The error text is handed to the file write; it stays as it was when the report goes to standard
// output.
bool writeReport(const json& report, const std::string& file, std::string& error) {
    // Texts from the store or the log may hold broken UTF-8: replaced, not thrown over.
    const std::string text = report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (file.empty()) {
        std::cout << text;
        return true;
    }
    // A regular file is written beside and renamed, so a reader never sees
    // half a report; a device or a link is written in place.
    if (!engine::OwnedFile::write(file, text, error)) return false;
    return true;
}
