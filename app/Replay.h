#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Recording.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Application;
class ScriptRunner;

// A recording loaded and checked against this game, with the temporary data
// folder it plays in (filled with the save it started from, removed at the
// end): a replay never touches the player's own progress.
class ReplaySetup {
public:
    ~ReplaySetup();
    ReplaySetup(const ReplaySetup&) = delete;
    ReplaySetup& operator=(const ReplaySetup&) = delete;
    // Loads `options.replay`; refuses a recording of another version or of
    // other content. `error` names the file and the reason.
    static std::unique_ptr<ReplaySetup> prepare(const Options& options, std::string& error);

    const Recording& recording() const { return m_recording; }
    // Puts the recorded save back into the folder (for playing it again from
    // the start); the Application on it must be gone.
    bool refill(std::string& error);
    // The options the recorded run had (seed, clock, scene, adverts), in the
    // temporary folder, with this run's --report, --content and --verbose.
    const Options& options() const { return m_options; }

private:
    ReplaySetup() = default;
    Recording m_recording;
    Options m_options;
    std::filesystem::path m_dir;
};

// Plays a recording into a started Application, frame by frame.
class ReplayPlayer {
public:
    // The desktop's pause panel, as the window shows it.
    static constexpr const char* kPausePanel = "Prefabs/UI/PanelPause";
    static constexpr int kPauseSortingOrder = 31000;

    ReplayPlayer(Application& app, const Recording& recording, ScriptRunner& runner);

    // A window's recording starts with its screen size, which the first
    // scene was built for: fed before Application::start.
    void beforeStart();
    // Feeds what came before the next frame and steps it; false at the end
    // (or when the replay went another way than the recording: see error()).
    bool stepFrame();
    // The frame's dt without stepping it (0 at the end).
    double nextDt() const;
    size_t framesPlayed() const { return m_frames; }
    bool atEnd() const { return m_at >= m_recording.entries().size() || !m_error.empty(); }
    // Plays every remaining frame, then settles the report as the recorded
    // run's was settled. False when the report says "error".
    bool finish();
    const std::string& error() const { return m_error; }

private:
    bool feed(const Recording::Entry& e);
    void hold(bool on);

    Application& m_app;
    const Recording& m_recording;
    ScriptRunner& m_runner;
    size_t m_at = 0;
    size_t m_frames = 0;
    std::string m_error;
    engine::Ref<engine::GameObject> m_pausePanel;
};

// --replay headless: the recorded run's report, snapshot for snapshot.
int runReplayHeadless(const Options& options);
