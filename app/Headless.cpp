#include "app/Headless.h"

#include <iostream>
#include <new>

#include "app/Application.h"
#include "app/Autoplay.h"
#include "app/EngineBridge.h"
#include "app/Registration.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "app/SoakCheck.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

// In the file's own namespace, as the other drivers have it: one name in a
// unity build, not one hiding the other.
namespace {
using json = nlohmann::ordered_json;
}

int runHeadless(const Options& options) {
    if (options.replay) return runReplayHeadless(options);
    // A malformed script is a usage error, found before anything runs.
    std::optional<Script> script;
    if (options.script) {
        std::string error;
        script = Script::load(*options.script, error);
        if (!script) {
            std::cerr << "bannerroad: " << error << "\n";
            return 2;
        }
    }
    const std::string reportFile = options.report.value_or("");

    Application app(options);
    std::string error;
    if (!app.start(error)) {
        json report = {{"snapshots", json::array()}, {"result", "error"}, {"error", error}};
        std::string writeError;
        if (!writeReport(report, reportFile, writeError)) std::cerr << "bannerroad: " << writeError << "\n";
        std::cerr << "bannerroad: " << error << "\n";
        return 1;
    }
    bridge::setScreenSize(app.world(), 1080, 1920);

    ScriptRunner runner(app, script ? std::move(*script) : Script{});
    bool ok = true;
    if (options.script) {
        ok = runner.run();
    } else if (options.autoplay) {
        std::optional<SoakCheck> soak;
        if (options.soak) soak.emplace(app);
        // Nothing draws the bot's levels and its reports hold no part's pose:
        // parts that carry only meshes are not posed (scripts, whose dumps
        // may be compared, still pose every part).
        engine::AnimatorSystem::of(app.world()).setPosesDrawn(false);
        if (Recording* r = app.recording()) r->poses(false);
        Autoplay autoplay(app, soak ? &*soak : nullptr);
        ok = autoplay.run(options.levels, runner.report());
    } else {
        // No script: run for --exit-after seconds (none: one frame) and
        // report the state at the end.
        Snapshot::reset(app);
        runner.runFrames(options.exitAfter.value_or(ScriptRunner::kFrameSeconds));
        json& snaps = runner.report()["snapshots"];
        snaps.push_back(Snapshot::take(app, "end"));
    }
    ok = runner.checkFailures() && ok;
    // A last try before the report, so the report says what did not reach the file.
    if (!app.store().saveNow()) {
        const auto keys = app.store().unsavedKeys();
        runner.report()["unsaved"] = keys;
        std::cerr << "bannerroad: " << keys.size() << " value(s) could not be saved to the progress file\n";
    }
    if (Recording* r = app.recording()) {
        json& rep = runner.report();
        r->end(rep["result"].get<std::string>(), rep.contains("error") ? rep["error"].get<std::string>() : std::string());
        // A failure names the recording that shows it again.
        if (options.record || !ok) {
            std::string recordError;
            const std::filesystem::path file = app.saveRecording("failed", recordError);
            if (file.empty()) std::cerr << "bannerroad: " << recordError << "\n";
            else if (!ok) rep["replay"] = file.string();
        }
    }
    std::string writeError;
    if (!writeReport(runner.report(), reportFile, writeError)) {
        std::cerr << "bannerroad: " << writeError << "\n";
        return 1;
    }
    if (!ok) {
        const json& rep = runner.report();
        std::cerr << "bannerroad: " << (rep.contains("error") ? rep["error"].get<std::string>() : runner.error()) << "\n";
        return 1;
    }
    return 0;
}

int runValidateContent(const Options& options) {
    // Only the content is read: no world, no saved progress, no data folder.
    engine::Log::setEcho(options.verbose);
    registerAllComponents();
    const std::string dir =
        (options.contentDir.empty() ? Application::defaultContentDir() : std::filesystem::path(options.contentDir)).string();
    engine::ContentProblems problems;
    try {
        problems = engine::validateContent(dir);
    } catch (const std::bad_alloc&) {
        // Content too big for this machine is a problem of the content, not a crash.
        std::cerr << "bannerroad: " << dir << ": out of memory while checking the content\n";
        return 1;
    }
    for (const auto& p : problems) std::cerr << p.text() << "\n";
    if (!problems.empty()) {
        std::cerr << "bannerroad: " << problems.size() << " content problem" << (problems.size() == 1 ? "" : "s")
                  << " in " << dir << "\n";
        return 1;
    }
    std::cout << "content ok: " << dir << "\n";
    return 0;
}
