#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentProblem.h"

namespace engine {

// The one way content and data files are read as JSON. It parses without
// ever throwing (a syntax error, a number out of range such as 1e999 and
// nesting deeper than kMaxDepth are problems of the file), and collects what
// is wrong as ContentProblems: the file, a JSON Pointer into it and the rule,
// the same list the template parser and --validate-content use.
class JsonReader {
public:
    static constexpr int kMaxDepth = 256;
    // No content or data file is anywhere near this; a larger one is a
    // problem of the file, not something to load.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    JsonReader(std::string file, ContentProblems& problems) : m_file(std::move(file)), m_problems(problems) {}

    // False, with one problem added, when `text` is no usable JSON.
    bool parse(std::string_view text, nlohmann::json& out);
    bool parse(std::string_view text, nlohmann::ordered_json& out);
    // Reads the whole file first; a missing or unreadable file is a problem too.
    bool parseFile(const std::string& path, nlohmann::ordered_json& out);

    void problem(std::string path, std::string rule);
    // True while no problem was added through this reader.
    bool ok() const { return m_added == 0; }
    std::size_t added() const { return m_added; }
    const std::string& file() const { return m_file; }
    ContentProblems& problems() { return m_problems; }

    // A JSON Pointer one step below `path`: "/clips" + "a/b" is "/clips/a~1b".
    static std::string at(std::string_view path, std::string_view key);
    static std::string at(std::string_view path, std::size_t index);
    // The problem with `text`, or empty when it parses: for readers with no
    // problem list (scripts).
    static std::string check(std::string_view text, nlohmann::ordered_json& out);
    // Reads a whole file for parsing. The problem, or empty: missing or
    // unreadable, a folder, larger than kMaxBytes (checked before reading).
    static std::string readFile(const std::string& path, std::string& text);

private:
    std::string m_file;
    ContentProblems& m_problems;
    std::size_t m_added = 0;
};

} // namespace engine
