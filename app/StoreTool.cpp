/*
 * Runs one store command in three stages: sort the arguments into options and words, check the
 * command with its argument count and value, then open the store and act on it. Everything that
 * can be judged from the words alone is refused before the store is opened. Listing and getting go
 * through a read-only opening, setting and resetting through a writable one. Results go to `out`,
 * while problems go to `err` together with a non-zero exit code.
 */
#include "app/StoreTool.h"

#include "app/AppInfo.h"
#include "engine/core/FloatText.h"
#include "engine/store/DataFolder.h"
#include "engine/store/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

namespace {

using engine::KeyValueStore;

constexpr const char* kUsage =
    "usage: bannerroad store <command> [--data-dir DIR]\n"
    "commands:\n"
    "  list                        print every key as: key<TAB>type<TAB>value\n"
    "  get KEY                     print the value of KEY\n"
    "  set KEY int|float|text VALUE\n"
    "                              store VALUE under KEY with that type\n"
    "  reset                       delete every key\n"
    "options:\n"
    "  --data-dir DIR              use the data folder DIR instead of the default\n"
    "  --                          treat the remaining words as arguments\n";

// Returns the bad-usage exit code itself, so a caller can report and leave in one statement.
int usage(std::ostream& err, const std::string& problem) {
    err << "bannerroad store: " << problem << "\n" << kUsage;
    return 2;
}

std::string formatFloat(float v) {
    // Shortest text that reads back as the same float.
    return engine::floatText(v);
}

// Gives the plain text of a value, unescaped: `list` escapes it afterwards, `get` and the
// confirmation of `set` print it as it is. A type outside the three gives an empty text.
std::string formatValue(const KeyValueStore& store, const std::string& key) {
    switch (store.typeOf(key)) {
    case KeyValueStore::Type::Int: return std::to_string(store.getInt(key));
    case KeyValueStore::Type::Float: return formatFloat(store.getFloat(key));
    case KeyValueStore::Type::Text: return store.getString(key);
    default: return {};
    }
}

// `list` keeps one key per line even when keys or texts hold tabs or newlines.
std::string escaped(const std::string& s) {
    std::string out;
    // Read as unsigned so that bytes from 0x80 up, such as those of UTF-8 letters, are not
    // negative and do not fall under the test for control characters; they pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        // The backslash is doubled so that a real tab, written \t, differs from a backslash
        // followed by a t, written \\t.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// Succeeds only if the number takes up the whole text: for an int, "12abc" fails because parsing
// stops before the end, and "2147483648" because it is out of range for 32 bits.
template <typename T>
bool parseWhole(const std::string& text, T& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no '+', but people type it.
    if (first != last && *first == '+') {
        ++first;
        // With the plus already skipped, "+-5" would otherwise be read as -5.
        if (first != last && *first == '-') return false;
    }
    // Catches both the empty text and a lone "+".
    if (first == last) return false;
    std::string_view rest(first, static_cast<std::size_t>(last - first));
    if constexpr (std::is_floating_point_v<T>) {
        return engine::parseFloat(rest, value);
    } else {
        auto res = std::from_chars(first, last, value);
        return res.ec == std::errc() && res.ptr == last;
    }
}

} // namespace

int runStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> words;
    bool optionsDone = false;
    // Options may stand before, between or after the command's words, and a repeated --data-dir
    // replaces the earlier one. After "--" each argument is a plain word, so `set KEY text --
    // --help` stores "--help" instead of printing the usage.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsDone) {
            words.push_back(a);
        } else if (a == "--") {
            optionsDone = true;
        } else if (a == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return usage(err, "--data-dir needs a folder");
            // Steps over the folder so that it is not read as a word or an option in the next
            // turn.
            dataDir = args[++i];
        } else if (a.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=", so this is the form with nothing after the equals
            // sign.
            if (a.size() == 11) return usage(err, "--data-dir needs a folder");
            dataDir = a.substr(11);
        } else if (a == "--help" || a == "-h" || a == "help") {
            out << kUsage;
            return 0;
        } else if (a.size() > 2 && a.rfind("--", 0) == 0) {
            return usage(err, "unknown option '" + a + "'");
        } else {
            // A word with a single dash lands here too, except -h, so `set KEY int -5` needs no
            // "--".
            words.push_back(a);
        }
    }
    if (words.empty()) return usage(err, "missing command");

    const std::string& cmd = words[0];
    // SIZE_MAX marks an unknown command. The counts leave out the command itself: `set coins int
    // 5` is four words and three arguments.
    const std::size_t wantArgs = cmd == "list" || cmd == "reset" ? 0 : cmd == "get" ? 1 : cmd == "set" ? 3 : SIZE_MAX;
    if (wantArgs == SIZE_MAX) return usage(err, "unknown command '" + cmd + "'");
    if (words.size() - 1 < wantArgs) return usage(err, "'" + cmd + "' is missing arguments");
    if (words.size() - 1 > wantArgs) return usage(err, "'" + cmd + "' takes " + std::to_string(wantArgs) +
                                                           " argument(s), got " + std::to_string(words.size() - 1));

    // Check the value before touching the file, so a typo changes nothing.
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    if (cmd == "set") {
        const std::string& type = words[2];
        const std::string& text = words[3];
        if (type == "int") {
            if (!parseWhole(text, intValue))
                return usage(err, "'" + text + "' is not a whole number from -2147483648 to 2147483647");
        } else if (type == "float") {
            if (!parseWhole(text, floatValue) || !std::isfinite(floatValue))
                return usage(err, "'" + text + "' is not a finite number that fits a float");
        } else if (type != "text") {
            // For "text" there is nothing to check; any value is accepted, the empty one included.
            return usage(err, "unknown type '" + type + "' (use int, float or text)");
        }
    }

    // Reading commands change nothing on disk: no folder or file is made,
    // and a damaged file stays where it is for the game to deal with.
    const bool readOnly = cmd == "list" || cmd == "get";
    std::unique_ptr<KeyValueStore> store;
    std::filesystem::path file;
    if (readOnly) {
        const auto dir = AppInfo::dataFolder(dataDir, false);
        file = engine::DataFolder::storeFile(dir);
        std::error_code ec;
        // The error_code form does not throw when the folder cannot be examined; that case counts
        // as no folder.
        if (!std::filesystem::is_directory(dir, ec)) {
            err << "bannerroad store: there is no data folder '" << dir.string() << "' (nothing has been saved)\n";
            return 1;
        }
        // Looks at the entry itself without following a link, so a link whose target is gone still
        // counts as present and goes on to openReadOnly() instead of being reported as nothing
        // saved.
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            err << "bannerroad store: there is no saved progress '" << file.string() << "' (nothing has been saved)\n";
            return 1;
        }
        std::string problem;
        store = KeyValueStore::openReadOnly(file, problem);
        if (!store) {
            err << "bannerroad store: " << problem
                << "; it is left as it is (the game moves a damaged file aside when it starts)\n";
            return 1;
        }
    } else {
        file = engine::DataFolder::storeFile(AppInfo::dataFolder(dataDir));
        store = KeyValueStore::open(file);
        // A store that is not persistent is refused here, before `set` or `reset` could report a
        // success that does not last.
        if (!store->persistent()) {
            err << "bannerroad store: cannot open the progress store '" << file.string() << "'\n";
            return 1;
        }
    }

    if (cmd == "list") {
        for (const auto& key : store->keys())
            out << escaped(key) << '\t' << KeyValueStore::typeName(store->typeOf(key)) << '\t'
                << escaped(formatValue(*store, key)) << '\n';
        return 0;
    }
    if (cmd == "get") {
        const std::string& key = words[1];
        if (!store->hasKey(key)) {
            err << "bannerroad store: no key '" << key << "' in '" << file.string() << "'\n";
            return 1;
        }
        // Printed without escaping, unlike in `list`, so a text with newlines comes out over
        // several lines.
        out << formatValue(*store, key) << '\n';
        return 0;
    }
    if (cmd == "set") {
        const std::string& key = words[1];
        const std::string& type = words[2];
        // The type was checked above, so whatever is neither int nor float is text here. The
        // numbers are the ones parsed then.
        bool ok = type == "int" ? store->setInt(key, intValue)
                : type == "float" ? store->setFloat(key, floatValue)
                : store->setString(key, words[3]);
        if (!ok) {
            err << "bannerroad store: could not save '" << key << "' to '" << file.string() << "'\n";
            return 1;
        }
        // Shows the value read back from the store, not the word typed: "+5" is confirmed as 5.
        out << "set " << key << " = " << formatValue(*store, key) << " (" << type << ") in '" << file.string()
            << "'\n";
        return 0;
    }
    // reset
    const std::size_t count = store->size();
    // The count was taken before this call because the message needs the number of keys there
    // were.
    if (!store->deleteAll()) {
        err << "bannerroad store: could not delete the keys in '" << file.string() << "'\n";
        return 1;
    }
    out << "deleted " << count << " key(s) from '" << file.string() << "'\n";
    return 0;
}
