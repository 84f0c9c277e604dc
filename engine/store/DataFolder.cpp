/*
 * Picks the folder for saved data from an override, the environment or the system's user record,
 * with locate() choosing the path and resolve() also creating it.
 */
#include "engine/store/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> envPath(const char* name) {
    const char* v = std::getenv(name);
    // An empty value counts as unset.
    if (!v || !*v) return std::nullopt;
    fs::path p(v);
    // Relative values are invalid for XDG variables and would make the save
    // depend on the working directory.
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

fs::path homeDir() {
    if (auto home = envPath("HOME")) return *home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    // Last resort: with the error code a failure gives an empty path instead of an exception, and
    // locate() then builds a relative one.
    std::error_code ec;
    return fs::current_path(ec);
}

} // namespace

fs::path DataFolder::locate(std::string_view app, std::optional<fs::path> override) {
    if (override && !override->empty()) return *override;
    if (auto xdg = envPath("XDG_DATA_HOME")) return *xdg / app;
    // With HOME=/home/player and app "demo" this gives /home/player/.local/share/demo.
    return homeDir() / ".local" / "share" / app;
}

fs::path DataFolder::resolve(std::string_view app, std::optional<fs::path> override) {
    const fs::path dir = locate(app, std::move(override));
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(dir, ec);
    if (ec) Log::error("data folder: cannot create '" + dir.string() + "': " + ec.message());
    return dir;
}

fs::path DataFolder::storeFile(const fs::path& dir) { return dir / "progress.db"; }

} // namespace engine
