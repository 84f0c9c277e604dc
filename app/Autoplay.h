#pragma once
#include <nlohmann/json.hpp>

class Application;

// Plays as a person would, headless: answers every screen that asks for a
// tap (taking the reward path), holds the start area to run, weaves gently
// down the track, and reports one snapshot per level.
class Autoplay {
public:
    static constexpr double kMaxSecondsPerLevel = 240.0;

    explicit Autoplay(Application& app) : m_app(app) {}
    // False when the game stopped answering (the report's error says where).
    bool run(int levels, nlohmann::ordered_json& report);

private:
    // Taps the most promising button of the screens shown; false when none.
    bool answerScreen();
    bool playOneLevel(int index, std::string& error);

    Application& m_app;
};
