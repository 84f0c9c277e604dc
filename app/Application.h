#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Recording.h"
#include "app/SaveTrace.h"
#include "engine/core/World.h"

namespace engine {
class KeyValueStore;
class ManualClock;
}

// One run of the game: the world with every subsystem, the saved progress,
// the services and the content folder, set up the same way for the window,
// the headless driver and the tests.
class Application {
public:
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Loads the first scene (--scene, or the start scene). False with a
    // message when it cannot be loaded.
    bool start(std::string& error);

    // One frame: the manual clock moves with simulated time, then the world steps.
    void step(double dt);
    // Moves the manual clock on without frames (false on the system clock).
    bool advanceClock(double seconds);

    // The session's recording, or null when this run records nothing (a
    // replay, or a headless run without --record or a script).
    Recording* recording() { return m_recording.get(); }
    // Finishes the recording's header and writes it to --record, or, without
    // one, into the data folder's replays/ as `<prefix>-<time>.json`. The
    // file written, or empty with `error`.
    std::filesystem::path saveRecording(const std::string& prefix, std::string& error);
    // The folder of kept recordings, and how many of each prefix it keeps.
    std::filesystem::path replaysDir() const { return m_dataDir / "replays"; }
    static constexpr int kKeptRecordings = 8;
    uint64_t seed() const { return m_seed; }

    engine::World& world() { return *m_world; }
    const Options& options() const { return m_options; }
    engine::KeyValueStore& store() { return *m_store; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::filesystem::path& contentDir() const { return m_contentDir; }
    // The manual clock of headless and --clock runs; null on the system clock.
    engine::ManualClock* manualClock() { return m_manualClock; }

    // Where the content folder is when none is given: next to the binary
    // when installed, else the source tree's.
    static std::filesystem::path defaultContentDir();
    // The scene the application opens with.
    static constexpr const char* kStartScene = "Start";

private:
    Options m_options;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_contentDir;
    std::unique_ptr<engine::KeyValueStore> m_store;
    SaveTrace m_saveTrace;
    std::unique_ptr<engine::World> m_world;
    engine::ManualClock* m_manualClock = nullptr;
    std::unique_ptr<Recording> m_recording;
    uint64_t m_seed = 1;
    bool m_followSystemClock = false; // a window's manual clock keeps up with the system's
    int m_failuresSeen = 0;
};

// Drops the oldest `<prefix>-*.json` of `dir` beyond `keep`.
void pruneRecordings(const std::filesystem::path& dir, const std::string& prefix, int keep);
