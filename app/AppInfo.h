#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/ServiceSettings.h"

// Who the program is: its name, the product's title, its application id and
// where its saved data lives. The engine takes all of these from here.
struct AppInfo {
    static constexpr const char* kName = "bannerroad";    // the program, and its data folder's name
    static constexpr const char* kTitle = "Banner Road";  // the window's title
    static constexpr const char* kApplicationId = BR_APP_ID; // names the store page, the desktop entry and the icons
    static constexpr const char* kAdvertiser = "Banner Road Sponsors";  // who shows the local adverts
    // Where a player who rates the game is sent on the desktop and the web (no store app answers there).
    static constexpr const char* kRatePage = "https://bannerroad.example/rate";

    static std::string name() { return kName; }
    static std::string version();
    // The data folder: `override` if given, else $XDG_DATA_HOME/bannerroad,
    // else ~/.local/share/bannerroad. `create` makes it (commands that only
    // read pass false).
    static std::filesystem::path dataFolder(const std::optional<std::filesystem::path>& override, bool create = true);
    // The product's identity in the services' settings (everything else at its default).
    static engine::ServiceSettings serviceSettings();
};
