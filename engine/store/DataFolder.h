#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Where the player's saved data lives. `app` is the application's folder
// name (the application says it; the engine has none of its own).
class DataFolder {
public:
    // `override` if given, else $XDG_DATA_HOME/<app>, else
    // $HOME/.local/share/<app>. Creates the folder; a failure is logged
    // and the path returned anyway (the store then reports what it can't do).
    static std::filesystem::path resolve(std::string_view app, std::optional<std::filesystem::path> override = std::nullopt);
    // The same folder, without creating anything (for commands that only read).
    static std::filesystem::path locate(std::string_view app, std::optional<std::filesystem::path> override = std::nullopt);
    // The progress store inside a data folder.
    static std::filesystem::path storeFile(const std::filesystem::path& dir);
};

} // namespace engine
