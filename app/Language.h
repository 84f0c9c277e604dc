#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

// Which language the game starts in: --lang, else the player's saved choice,
// else (with a window) the system's (the locale on the desktop, the
// browser's in a page), else English. A --lang the game does not speak is an
// error naming the languages it does.
struct LanguageChoice {
    std::string language;
    std::string error;
};
LanguageChoice chooseStartLanguage(const std::optional<std::string>& commandLine, const std::string& saved,
                                   const std::string& system, const std::vector<std::string>& available);

// The system's language among `available` ("en" when it names none of them).
std::string systemLanguage(const std::vector<std::string>& available);

// Where the interface fonts are: beside the content when installed (and in
// the web build's packed files), else the build tree's. Empty when neither has them.
std::string interfaceFontDir(const std::string& contentDir);
// Loads them into the world for fitting texts; false with a message when
// they are missing (texts then keep their sizes).
bool setUpFonts(engine::World& world, const std::string& contentDir, std::string& error);

// Loads content/strings into the world's localisation and picks the start
// language; false with a message for a --lang the game does not speak.
bool setUpLanguage(engine::World& world, const std::string& contentDir, const std::optional<std::string>& commandLine,
                   bool useSystem, std::string& error);

// The texts' size: --text-size for this run, else the player's setting,
// whose later changes apply at once (the listener's owner is the world).
void setUpTextSize(engine::World& world, const std::optional<int>& commandLine);
