#pragma once
#include <filesystem>
#include <optional>

namespace engine {

// Where the player's saved data lives.
class DataFolder {
public:
    // `override` if given, else $XDG_DATA_HOME/bannerroad, else
    // $HOME/.local/share/bannerroad. Creates the folder; a failure is logged
    // and the path returned anyway (the store then reports what it can't do).
    static std::filesystem::path resolve(std::optional<std::filesystem::path> override = std::nullopt);
    // The same folder, without creating anything (for commands that only read).
    static std::filesystem::path locate(std::optional<std::filesystem::path> override = std::nullopt);
    // The progress store inside a data folder.
    static std::filesystem::path storeFile(const std::filesystem::path& dir);
};

} // namespace engine
