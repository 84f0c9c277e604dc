/*
 * Loads the game's texts from one JSON table per language and answers a text id with the words in
 * the current language. loadTables reads the tables through StringTable::parse, and Localization
 * keeps them, loading on the first query unless setTables supplied them. Localization::text looks
 * in the current language, then in kDefault; entryText picks the plural form from the argument n,
 * and formatText fills the placeholders. checkTable compares a translation with the English table
 * and is a separate step that loading does not run. matchLanguage and languageFromEnvironment turn
 * a system locale into one of the available languages.
 */
#include "engine/ui/Strings.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/JsonReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The index doubles as the slot in Entry::forms, so kPluralFormNames has to follow the order of
// PluralForm.
int formIndex(std::string_view name) {
    for (int i = 0; i < 4; ++i)
        if (name == kPluralFormNames[i]) return i;
    return -1;
}

} // namespace

// The forms a translation must supply; only the part before '-' counts, so pt-BR is read as pt.
// Russian lists Other although pluralFormFor never picks it there, because entryText falls back to
// that form.
std::vector<PluralForm> pluralFormsOf(std::string_view language) {
    const std::string_view base = language.substr(0, language.find('-'));
    if (base == "ru") return {PluralForm::One, PluralForm::Few, PluralForm::Many, PluralForm::Other};
    if (base == "ja" || base == "ko" || base == "zh") return {PluralForm::Other};
    return {PluralForm::One, PluralForm::Other};
}

PluralForm pluralFormFor(std::string_view language, long long n) {
    const std::string_view base = language.substr(0, language.find('-'));
    const long long a = n < 0 ? -n : n;
    if (base == "ja" || base == "ko" || base == "zh") return PluralForm::Other;
    if (base == "ru") {
        // The last digit decides, except that 11 to 14 go to Many: 1 and 21 are One, 3 and 22 are
        // Few, 5, 12 and 111 are Many.
        const long long m10 = a % 10, m100 = a % 100;
        if (m10 == 1 && m100 != 11) return PluralForm::One;
        if (m10 >= 2 && m10 <= 4 && (m100 < 12 || m100 > 14)) return PluralForm::Few;
        return PluralForm::Many;
    }
    // French and Brazilian Portuguese count 0 with 1.
    if (base == "fr" || base == "pt") return a <= 1 ? PluralForm::One : PluralForm::Other;
    return a == 1 ? PluralForm::One : PluralForm::Other;
}

const StringTable::Entry* StringTable::find(std::string_view id) const {
    auto it = entries.find(id);
    return it == entries.end() ? nullptr : &it->second;
}

// A text that fails to parse as JSON leaves out as it was; after that out is emptied and refilled,
// and may be partly filled when false is returned. A bad entry does not stop the loops, so one
// pass can report several problems.
bool StringTable::parse(const std::string& file, std::string_view text, StringTable& out, ContentProblems& problems) {
    JsonReader reader(file, problems);
    nlohmann::ordered_json j;
    if (!reader.parse(text, j)) return false;
    out = StringTable{};
    out.file = file;
    if (!j.is_object()) {
        reader.problem("", "a string table is an object with \"language\", \"name\" and \"strings\"");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (startsWith(key, "//")) continue;
        if (key == "language" || key == "name") {
            if (!it->is_string() || it->get<std::string>().empty()) {
                reader.problem(JsonReader::at("", key), "expected a non-empty text");
                continue;
            }
            (key == "language" ? out.language : out.name) = it->get<std::string>();
        } else if (key == "strings") {
            if (!it->is_object()) {
                reader.problem("/strings", "expected an object of ids and texts");
                continue;
            }
            for (auto s = it->begin(); s != it->end(); ++s) {
                const std::string at = JsonReader::at("/strings", s.key());
                if (startsWith(s.key(), "//")) continue;
                Entry e;
                if (s->is_string()) {
                    // A plain text goes in the Other slot, where entryText starts for both kinds
                    // of entry.
                    e.forms[static_cast<int>(PluralForm::Other)] = s->get<std::string>();
                } else if (s->is_object()) {
                    e.plural = true;
                    for (auto f = s->begin(); f != s->end(); ++f) {
                        const int k = formIndex(f.key());
                        if (k < 0) reader.problem(JsonReader::at(at, f.key()), "not a plural form (one, few, many, other)");
                        else if (!f->is_string()) reader.problem(JsonReader::at(at, f.key()), "expected a text");
                        else e.forms[k] = f->get<std::string>();
                    }
                    if (!s->contains("other")) reader.problem(at, "a plural entry needs the form \"other\"");
                } else {
                    reader.problem(at, "expected a text or an object of plural forms");
                    continue;
                }
                out.entries[s.key()] = std::move(e);
            }
        } else {
            reader.problem(JsonReader::at("", key), "unknown key (expected language, name, strings)");
        }
    }
    // Reported only when the key is absent; a wrong or empty value was already reported in the
    // loop.
    if (out.language.empty() && !j.contains("language")) reader.problem("", "missing \"language\"");
    if (out.name.empty() && !j.contains("name")) reader.problem("", "missing \"name\"");
    if (!j.contains("strings")) reader.problem("", "missing \"strings\"");
    // For strings/de.json the stem is "de", and the language inside has to be exactly that.
    const std::string stem = std::filesystem::path(file).stem().string();
    if (!out.language.empty() && out.language != stem)
        reader.problem("/language", "\"" + out.language + "\" does not match the file name (" + stem + ".json)");
    return reader.ok();
}

bool StringTable::load(const std::string& file, StringTable& out, ContentProblems& problems) {
    JsonReader reader(file, problems);
    nlohmann::ordered_json ignored;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        reader.problem("", "the string table cannot be read");
        return false;
    }
    std::string text;
    {
        FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) {
            reader.problem("", "the string table cannot be read");
            return false;
        }
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return parse(file, text, out, problems);
}

// Works in one pass, so braces inside an inserted value are not expanded again. With n=3, "{n}
// laps" becomes "3 laps"; an unknown name or an unclosed brace stays as written.
std::string formatText(std::string_view p, const TextArgs& args) {
    std::string out;
    out.reserve(p.size() + 8);
    for (size_t i = 0; i < p.size();) {
        if (p[i] == '{') {
            const size_t close = p.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view name = p.substr(i + 1, close - i - 1);
                auto it = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
                if (it != args.end()) {
                    out += it->second;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Moves on by one character, not to the closing brace, so a placeholder further in is
        // still found: in "{a {n}" the first brace is kept and {n} is filled.
        out += p[i++];
    }
    return out;
}

std::vector<std::string> placeholdersOf(std::string_view p) {
    // A set sorts the names and drops repeats, so checkTable can compare them whatever the word
    // order: "{n} of {max}, {n}" gives max, n.
    std::set<std::string> names;
    for (size_t i = p.find('{'); i != std::string_view::npos; i = p.find('{', i + 1)) {
        const size_t close = p.find('}', i + 1);
        if (close == std::string_view::npos) break;
        names.emplace(p.substr(i + 1, close - i - 1));
    }
    return {names.begin(), names.end()};
}

std::string entryText(const StringTable::Entry& e, std::string_view language, const TextArgs& args) {
    const std::string* form = &e.forms[static_cast<int>(PluralForm::Other)];
    if (e.plural) {
        auto n = std::find_if(args.begin(), args.end(), [](const auto& a) { return a.first == "n"; });
        if (n != args.end()) {
            long long count = 0;
            try {
                count = std::stoll(n->second);
            } catch (...) {
                // stoll throws on a text with no leading number or one out of range. The form is
                // then chosen as for 0, while {n} still shows the argument as given.
                count = 0;
            }
            const std::string& chosen = e.forms[static_cast<int>(pluralFormFor(language, count))];
            // A form the table left empty falls back to Other.
            if (!chosen.empty()) form = &chosen;
        }
    }
    return formatText(*form, args);
}

void checkTable(const StringTable& reference, const StringTable& table, ContentProblems& out) {
    auto problem = [&](const std::string& id, std::string rule) {
        out.push_back({table.file, id.empty() ? "" : JsonReader::at("/strings", id), std::move(rule)});
    };
    const std::vector<PluralForm> needed = pluralFormsOf(table.language);
    for (const auto& [id, ref] : reference.entries) {
        const StringTable::Entry* e = table.find(id);
        if (!e) {
            out.push_back({table.file, "/strings", "missing id '" + id + "'"});
            continue;
        }
        // The reference's Other form sets the placeholders for each form the translation gives, so
        // "One lap" beside "{n} laps" is reported.
        const std::vector<std::string> want = placeholdersOf(ref.forms[static_cast<int>(PluralForm::Other)]);
        for (int k = 0; k < 4; ++k) {
            // Other empty forms are left to the check of needed forms below; an empty Other goes
            // on, so that its lost placeholders are reported.
            if (e->forms[k].empty() && !(k == static_cast<int>(PluralForm::Other))) continue;
            const std::vector<std::string> got = placeholdersOf(e->forms[k]);
            if (got != want) {
                std::string w, g;
                for (const auto& s : want) w += (w.empty() ? "{" : ", {") + s + "}";
                for (const auto& s : got) g += (g.empty() ? "{" : ", {") + s + "}";
                problem(id, std::string("placeholders ") + (g.empty() ? "none" : g) + " in form \"" + kPluralFormNames[k] +
                                "\" differ from English's " + (w.empty() ? "none" : w));
            }
        }
        // The reverse is allowed: a translation may have plural forms where English has a single
        // text, provided that text contains {n}.
        if (ref.plural && !e->plural) problem(id, "English has plural forms here: give them too");
        if (e->plural) {
            if (std::find(want.begin(), want.end(), "n") == want.end()) problem(id, "a plural entry needs the placeholder {n}");
            for (PluralForm f : needed)
                if (e->forms[static_cast<int>(f)].empty())
                    problem(id, std::string("missing plural form \"") + kPluralFormNames[static_cast<int>(f)] + "\"");
        }
    }
    for (const auto& [id, e] : table.entries)
        if (!reference.find(id)) problem(id, "id '" + id + "' is not in the English table");
}

std::vector<StringTable> loadTables(const std::string& dir, ContentProblems& problems) {
    std::vector<std::string> files;
    std::error_code ec;
    // A directory that cannot be opened yields no files, and so ends in the missing English
    // problem below.
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    // Directory order is unspecified; sorting keeps the order of languages stable.
    std::sort(files.begin(), files.end());
    std::vector<StringTable> tables;
    for (const std::string& f : files) {
        StringTable t;
        if (StringTable::load(f, t, problems)) tables.push_back(std::move(t));
    }
    auto en = std::find_if(tables.begin(), tables.end(), [](const StringTable& t) { return t.language == "en"; });
    if (en == tables.end()) {
        problems.push_back({(std::filesystem::path(dir) / "en.json").string(), "", "the English table is missing"});
    } else {
        // Moves English to the front and keeps the rest in order: de, en, fr becomes en, de, fr.
        std::rotate(tables.begin(), en, en + 1);
    }
    return tables;
}

std::string matchLanguage(std::string_view locale, const std::vector<std::string>& available) {
    // "de_DE.UTF-8@euro" and "zh-Hans-CN" alike: language, then script or region.
    const std::string_view s = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    for (size_t i = 0; i <= s.size();) {
        const size_t j = s.find_first_of("_-", i);
        parts.push_back(lower(s.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i)));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    // "C" and "POSIX" name no language; "C.UTF-8" ends here too, its encoding having been cut off
    // above.
    if (parts.empty() || parts[0].empty() || parts[0] == "c" || parts[0] == "posix") return {};
    // Gives back the spelling in the available list, because Localization::table compares codes
    // exactly.
    auto has = [&](std::string_view code) {
        for (const auto& a : available)
            if (lower(a) == lower(code)) return a;
        return std::string{};
    };
    const std::string& lang = parts[0];
    // The game has one Portuguese and one Chinese: every region reads them.
    if (lang == "pt") return has("pt-BR");
    if (lang == "zh") return has("zh-Hans");
    return has(lang);
}

std::string languageFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang,
                                    const std::vector<std::string>& available) {
    // The first value that is set and not empty decides alone: with lcAll "C" and lang "de_DE" the
    // result is the default, not German.
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (!v || !*v) continue;
        const std::string m = matchLanguage(v, available);
        return m.empty() ? Localization::kDefault : m;
    }
    return Localization::kDefault;
}

void Localization::loadIfNeeded() const {
    if (m_loaded) return;
    // Set before the work, so loading is tried once, whatever comes of it. The first query
    // therefore has to come after the world has its Content.
    m_loaded = true;
    const Content* content = m_world.findSystem<Content>();
    if (!content) return;
    const std::filesystem::path dir = std::filesystem::path(content->contentDir()) / "strings";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return; // content without texts: ids show as written
    ContentProblems problems;
    m_tables = loadTables(dir.string(), problems);
    for (const auto& p : problems) Log::error(p.text());
}

void Localization::setTables(std::vector<StringTable> tables) {
    // Has to precede the call to table below, which would otherwise load from disk and replace the
    // tables just given.
    m_loaded = true;
    m_tables = std::move(tables);
    if (!table(m_language)) m_language = kDefault;
    // Moves on even if the language stays, since the texts may differ. Unlike setLanguage, this
    // neither refreshes Text components nor invokes changed.
    ++m_version;
}

std::vector<std::string> Localization::languages() const {
    loadIfNeeded();
    std::vector<std::string> out;
    for (const auto& t : m_tables) out.push_back(t.language);
    return out;
}

std::string Localization::nameOf(std::string_view language) const {
    loadIfNeeded();
    const StringTable* t = table(language);
    return t ? t->name : std::string(language);
}

// The pointer leads into m_tables, so it must not be kept across setTables.
const StringTable* Localization::table(std::string_view language) const {
    loadIfNeeded();
    for (const auto& t : m_tables)
        if (t.language == language) return &t;
    return nullptr;
}

bool Localization::setLanguage(std::string_view language) {
    if (!table(language)) return false;
    // Choosing the current language again succeeds without a refresh or a changed event.
    if (language == m_language) return true;
    // Language and version change before the refresh, so a lookup made during it already gets the
    // new language; changed comes last, after the texts were refreshed.
    m_language = std::string(language);
    ++m_version;
    // Every text with an id, shown or hidden, so nothing waits for its next change.
    m_world.forEachObject([](GameObject& o) {
        for (Text* t : o.getComponents<Text>())
            if (!t->textId.empty()) t->refresh();
    });
    changed.invoke();
    return true;
}

bool Localization::has(std::string_view id) const {
    loadIfNeeded();
    for (const auto& t : m_tables)
        if (t.find(id)) return true;
    return false;
}

std::string Localization::text(std::string_view id, const TextArgs& args) const {
    if (const StringTable* t = table(m_language))
        if (const auto* e = t->find(id)) return entryText(*e, m_language, args);
    // The plural rule goes with the table the text came from, so a fallback text is not given a
    // form by the chosen language's rule.
    if (const StringTable* t = table(kDefault))
        if (const auto* e = t->find(id)) return entryText(*e, kDefault, args);
    // emplace reports an insertion only the first time, so a missing id asked for each frame is
    // logged once.
    if (m_reported.emplace(id).second) Log::error("text: no string with id '" + std::string(id) + "'");
    return std::string(id);
}

} // namespace engine
