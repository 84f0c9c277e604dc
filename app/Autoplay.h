#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Application;
class SoakCheck;

// Plays the whole game as a careful person would, headless: answers every
// screen (now and then taking the multiplied payout by video), claims the
// daily reward, spins when free, opens key chests and gift boxes, buys the
// upgrade it can afford, dresses the character, builds on the base map when
// it holds enough build items, and runs each level holding the start area,
// steering through allies and around what kills. One snapshot per level.
class Autoplay {
public:
    // Longest a run may take before the bot gives up on it (simulated seconds).
    static constexpr double kMaxSecondsPerLevel = 240.0;
    // Every this many levels the bot leaves the game for kBreakSeconds: days
    // pass, so the daily reward, the free spin and the buildings' coins come.
    static constexpr int kBreakEvery = 10;
    static constexpr double kBreakSeconds = 3.0 * 3600.0;

    // With a soak check the per-level snapshots are compact and the check's
    // invariants run after every level.
    explicit Autoplay(Application& app, SoakCheck* soak = nullptr) : m_app(app), m_soak(soak) {}
    // False when the game stopped answering (the report's error says where).
    bool run(int levels, nlohmann::ordered_json& report);

    // Called once each run has started (the start area pressed); benchmarks grow the crowd here.
    std::function<void()> onRunStart;

private:
    struct RunResult {
        std::string outcome; // "won", "lost", or "unended" when nothing ended the run
        int crowdAtCastle = -1;
        // Where on the track the crowd thinned and to what: drops close
        // together from the same piece merged.
        struct Loss {
            int z = 0;
            int members = 0;
            std::string cause; // the piece's kind ("BearTrap", "MobileDoors"), or "other"
        };
        std::vector<Loss> losses;
    };

    void wait(double seconds);
    bool click(const std::string& path);
    // Presses the button the policy picks on the screens shown; false when none.
    bool answerScreen(bool video);
    // Answers screens until only the main screen shows; false on time-out.
    // A daily calendar met on the way is claimed and closed (listed in `done`).
    bool reachMainScreen(double limit, std::vector<std::string>* done = nullptr);
    // The main screen's errands before a run; each one done is listed.
    void betweenLevels(int finished, std::vector<std::string>& done);
    void buyUpgrades(int finished, std::vector<std::string>& done);
    // The daily calendar, shown: claims the day's gift, then closes the panel.
    void claimDaily(bool video, std::vector<std::string>* done);
    void dress(std::vector<std::string>& done);
    void build(std::vector<std::string>& done);
    RunResult playRun();
    // Answers the result panel and what it leads to, up to the next main screen.
    bool finishResult(bool video, std::string& error);

    Application& m_app;
    SoakCheck* m_soak;
    int m_try = 1; // the try at the level now played
};
