/*
 * Gets a world ready to show text: fonts, string tables, the start language and the text size.
 * setUpLanguage loads the tables first, because the languages they bring are what --lang, the
 * saved choice and the system's language are checked against. A missing font folder or an unknown
 * --lang comes back as false with a message, while problems in the tables are only logged and the
 * start goes on.
 */
#include "app/Language.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Strings.h"
#include "engine/ui/TextSize.h"
#include "game/core/Accessibility.h"
#include "game/core/Profile.h"

// Only --lang can fail: a saved or system code outside `available` falls through to the next
// source. With en and de available, a saved "fr" and a system "de" give "de".
LanguageChoice chooseStartLanguage(const std::optional<std::string>& commandLine, const std::string& saved,
                                   const std::string& system, const std::vector<std::string>& available) {
    auto known = [&](const std::string& code) { return std::find(available.begin(), available.end(), code) != available.end(); };
    if (commandLine) {
        if (known(*commandLine)) return {*commandLine, {}};
        std::string list;
        for (const auto& a : available) list += (list.empty() ? "" : ", ") + a;
        return {{}, "--lang " + *commandLine + ": no such language (the game speaks " + list + ")"};
    }
    if (!saved.empty() && known(saved)) return {saved, {}};
    if (!system.empty() && known(system)) return {system, {}};
    return {engine::Localization::kDefault, {}};
}

std::string systemLanguage(const std::vector<std::string>& available) {
#ifdef __EMSCRIPTEN__
    // The page's first preferred language ("de-DE", "pt-BR", "zh-CN").
    const char* tag = emscripten_run_script_string("(navigator.languages && navigator.languages[0]) || navigator.language || ''");
    const std::string m = engine::matchLanguage(tag ? tag : "", available);
    return m.empty() ? engine::Localization::kDefault : m;
#else
    // The three variables go in the order of precedence POSIX gives them; getenv returns null for
    // one that is not set.
    return engine::languageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"), available);
#endif
}

namespace {
// A program run from a build tree (one folder below its root) finds the
// fonts the build cut at the root: no path of the build machine is compiled in.
std::filesystem::path buildTreeFontDir() {
    std::error_code ec;
    // A program at /src/build/game gives /src/fonts. Where the link cannot be read, the folder is
    // "fonts" under the working directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("fonts") : (exe.parent_path() / "../fonts").lexically_normal();
}
} // namespace

std::string interfaceFontDir(const std::string& contentDir) {
    std::error_code ec;
    for (const std::filesystem::path& dir : {std::filesystem::path(contentDir) / "fonts", buildTreeFontDir()})
        if (std::filesystem::is_regular_file(dir / "fonts.json", ec)) return dir.string();
    return {};
}

bool setUpFonts(engine::World& world, const std::string& contentDir, std::string& error) {
    const std::string dir = interfaceFontDir(contentDir);
    if (dir.empty()) {
        error = "fonts: no fonts.json in " + (std::filesystem::path(contentDir) / "fonts").string() + " or " + buildTreeFontDir().string();
        return false;
    }
    // Loaded into a set of its own first, so a failed load leaves the world's fonts as they were.
    engine::FontSet fonts;
    if (!fonts.loadDir(dir, error)) return false;
    world.system<engine::InterfaceFonts>().fonts = std::move(fonts);
    return true;
}

bool setUpLanguage(engine::World& world, const std::string& contentDir, const std::optional<std::string>& commandLine,
                   bool useSystem, std::string& error) {
    engine::ContentProblems problems;
    // The comparison below needs the English table in front; without it the tables are still used,
    // but not compared.
    std::vector<engine::StringTable> tables = engine::loadTables((std::filesystem::path(contentDir) / "strings").string(), problems);
    // A table's gaps show English there; --validate-content names them.
    if (!tables.empty() && tables.front().language == engine::Localization::kDefault)
        for (size_t i = 1; i < tables.size(); ++i) engine::checkTable(tables.front(), tables[i], problems);
    for (const auto& p : problems) engine::Log::error(p.text());
    auto& loc = world.system<engine::Localization>();
    // This empties `tables`, so from here on the languages are asked of loc.
    loc.setTables(std::move(tables));
    loc.requireListedIds = true;
    const std::vector<std::string> available = loc.languages();
    const std::string saved = engine::Prefs::getString(storeKey::language);
    const LanguageChoice c = chooseStartLanguage(commandLine, saved, useSystem ? systemLanguage(available) : "", available);
    if (!c.error.empty()) {
        error = c.error;
        return false;
    }
    loc.setLanguage(c.language);
    return true;
}

// The listener reads the player's setting, not the command line, so a change made during the run
// replaces --text-size. It holds a reference to the world and must not be called after the world
// is gone.
void setUpTextSize(engine::World& world, const std::optional<int>& commandLine) {
    world.system<engine::TextSize>().setPercent(commandLine ? *commandLine : accessibility::textSize());
    accessibility::changed.add(
        [&world](accessibility::Setting s) {
            if (s == accessibility::Setting::TextSize) world.system<engine::TextSize>().setPercent(accessibility::textSize());
        },
        &world);
}
