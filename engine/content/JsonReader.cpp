#include "engine/content/JsonReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/content/FieldJson.h"

namespace engine {
namespace {

// Where nesting first goes past `limit`, or npos. Strings are skipped, so
// brackets inside texts do not count. The parser itself copes with any
// depth; the code that walks a parsed tree recurses and must not be fed one
// deeper than this.
std::size_t tooDeep(std::string_view t, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string lineOf(std::string_view t, std::size_t at) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < at && i < t.size(); ++i) line += t[i] == '\n';
    return std::to_string(line);
}

std::string columnOf(std::string_view t, std::size_t at) {
    const std::size_t lineStart = t.rfind('\n', at == 0 ? 0 : at - 1);
    return std::to_string(lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart);
}

std::string megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string withoutTag(const char* what) {
    std::string s = what;
    if (s.rfind("[json.exception.", 0) == 0)
        if (auto p = s.find("] "); p != std::string::npos) s = s.substr(p + 2);
    return s;
}

template <class J>
std::string parseInto(std::string_view text, J& out) {
    if (text.size() > JsonReader::kMaxBytes)
        return "larger than " + megabytes(JsonReader::kMaxBytes) + " (" + std::to_string(text.size()) + " bytes)";
    // The library takes a NUL for the end of the text: whatever follows would
    // pass unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        return "a NUL byte at line " + lineOf(text, nul) + ", column " + columnOf(text, nul) + " (JSON text holds none)";
    if (const std::size_t at = tooDeep(text, JsonReader::kMaxDepth); at != std::string_view::npos)
        return "nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels (line " + lineOf(text, at) + ")";
    // Every exception type of the library ends up here, as do allocation
    // failures on absurd input: none of them may reach the game.
    try {
        out = J::parse(text.begin(), text.end());
        return {};
    } catch (const nlohmann::json::out_of_range& e) {
        return "a number out of range: " + withoutTag(e.what());
    } catch (const nlohmann::json::exception& e) {
        return "not valid JSON: " + withoutTag(e.what());
    } catch (const std::exception& e) {
        return std::string("cannot be read as JSON: ") + e.what();
    }
}

} // namespace

bool JsonReader::parse(std::string_view text, nlohmann::json& out) {
    std::string why = parseInto(text, out);
    if (why.empty()) return true;
    problem("", std::move(why));
    return false;
}

bool JsonReader::parse(std::string_view text, nlohmann::ordered_json& out) {
    std::string why = parseInto(text, out);
    if (why.empty()) return true;
    problem("", std::move(why));
    return false;
}

bool JsonReader::parseFile(const std::string& path, nlohmann::ordered_json& out) {
    std::string text;
    if (std::string why = readFile(path, text); !why.empty()) {
        problem("", std::move(why));
        return false;
    }
    return parse(text, out);
}

std::string JsonReader::readFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "cannot be read: it is a folder";
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxBytes) return "larger than " + megabytes(kMaxBytes) + " (" + std::to_string(size) + " bytes)";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    // At most one byte past the limit: a file that grows while it is read, a
    // pipe or a device such as /dev/zero, whose size cannot be told, ends there.
    std::string read;
    try {
        std::vector<char> block(1 << 16);
        while (read.size() <= kMaxBytes) {
            in.read(block.data(), static_cast<std::streamsize>(std::min(block.size(), kMaxBytes + 1 - read.size())));
            read.append(block.data(), static_cast<std::size_t>(in.gcount()));
            if (!in) break;
        }
        if (in.bad()) return "cannot be read";
    } catch (const std::bad_alloc&) {
        return "cannot be read: out of memory";
    }
    if (read.size() > kMaxBytes) return "larger than " + megabytes(kMaxBytes);
    text = std::move(read);
    return {};
}

std::string JsonReader::check(std::string_view text, nlohmann::ordered_json& out) { return parseInto(text, out); }

void JsonReader::problem(std::string path, std::string rule) {
    m_problems.push_back({m_file, std::move(path), std::move(rule)});
    ++m_added;
}

std::string JsonReader::at(std::string_view path, std::string_view key) {
    std::string out(path);
    out += '/';
    out += FieldJson::pointerKey(key);
    return out;
}

std::string JsonReader::at(std::string_view path, std::size_t index) {
    std::string out(path);
    out += '/';
    out += std::to_string(index);
    return out;
}

} // namespace engine
