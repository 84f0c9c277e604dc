#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/core/Action.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;

// Values for a text's {placeholders}, by name. A plural entry picks its form
// from the argument named "n".
using TextArgs = std::vector<std::pair<std::string, std::string>>;

// The cardinal plural categories the game's languages use.
enum class PluralForm : uint8_t { One, Few, Many, Other };
inline constexpr const char* kPluralFormNames[] = {"one", "few", "many", "other"};

// The categories a language needs ("other" always among them) and the one a
// count falls in. Unknown languages count as English.
std::vector<PluralForm> pluralFormsOf(std::string_view language);
PluralForm pluralFormFor(std::string_view language, long long n);

// One language's texts, keyed by stable ids. A plain file per language:
//   {"language": "de", "name": "Deutsch",
//    "strings": {"shop.title": "SHOP", "keys": {"one": "{n} key", "other": "{n} keys"}}}
struct StringTable {
    struct Entry {
        std::string forms[4]; // by PluralForm; a plain text sits in Other
        bool plural = false;
    };
    std::string file;     // where it was read from, for problems
    std::string language; // "en", "pt-BR", "zh-Hans"
    std::string name;     // the language's own name for itself
    std::map<std::string, Entry, std::less<>> entries;

    const Entry* find(std::string_view id) const;
    // Reads a table; false with problems naming the file when it is unusable.
    static bool parse(const std::string& file, std::string_view text, StringTable& out, ContentProblems& problems);
    static bool load(const std::string& file, StringTable& out, ContentProblems& problems);
};

// The pattern with each {name} replaced by its argument; a placeholder
// without an argument stays as written.
std::string formatText(std::string_view pattern, const TextArgs& args);
// The placeholder names of a pattern, sorted, each once.
std::vector<std::string> placeholdersOf(std::string_view pattern);
// The text of an entry for the arguments (the plural form from "n").
std::string entryText(const StringTable::Entry& e, std::string_view language, const TextArgs& args);

// What a table must hold beside the reference (English) table: every id,
// no id the reference lacks, the same placeholders in every form, and every
// plural form its language needs.
void checkTable(const StringTable& reference, const StringTable& table, ContentProblems& out);

// The table files of a folder (strings/*.json), English first, then by code.
// Problems name each file; a broken file is left out.
std::vector<StringTable> loadTables(const std::string& dir, ContentProblems& problems);

// Which of `available` a locale name or language tag asks for: "de_DE.UTF-8",
// "pt_BR", "zh-Hans-CN", "ja-JP". Empty when none fits ("C", "POSIX", a
// language the game does not speak).
std::string matchLanguage(std::string_view locale, const std::vector<std::string>& available);
// The desktop's choice from LC_ALL, LC_MESSAGES and LANG (the first one set
// decides, as for the C library's messages); "en" when it names nothing we speak.
std::string languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                                    const std::vector<std::string>& available);

// The world's texts: the loaded tables and the language shown. Switching the
// language redraws every text with an id at once (shown or hidden).
class Localization : public Subsystem {
public:
    static constexpr const char* kDefault = "en";

    explicit Localization(World& world) : m_world(world) {}

    // Tables set by the application; a world without them reads the content
    // folder's on first use (English is there).
    void setTables(std::vector<StringTable> tables);
    const std::vector<StringTable>& tables() const {
        loadIfNeeded();
        return m_tables;
    }
    std::vector<std::string> languages() const;
    // The table's own name for a language ("Deutsch"); the code when unknown.
    std::string nameOf(std::string_view language) const;

    // False (and nothing changes) when no table has that code.
    bool setLanguage(std::string_view language);
    const std::string& language() const { return m_language; }
    // Grows at every switch, so a cached layout knows it is stale.
    uint32_t version() const { return m_version; }
    // Whether code showing an id a text does not list (its textId, its
    // alsoShows) is a failure. The game sets it: its texts all come from
    // content, which the fit check measures; tests' hand-built ones do not.
    bool requireListedIds = false;
    // Told after every switch, once the texts are redrawn; for what keeps a
    // text outside the interface (a scheduled reminder).
    Action<> changed;

    bool has(std::string_view id) const;
    // The current language's text, else English, else the id itself (logged once).
    std::string text(std::string_view id, const TextArgs& args = {}) const;

private:
    const StringTable* table(std::string_view language) const;
    void loadIfNeeded() const;
    World& m_world;
    mutable bool m_loaded = false;
    mutable std::vector<StringTable> m_tables;
    std::string m_language = kDefault;
    uint32_t m_version = 0;
    mutable std::set<std::string, std::less<>> m_reported; // missing ids, logged once
};

} // namespace engine
