/*
 * Validates resource and scene names, turns a name into its .json file path and cuts
 * slash-separated paths into segments. Building a file path does no checking, so a name taken from
 * content has to pass isValid first.
 */
#include "engine/content/ResourcePath.h"

namespace engine {
namespace {
// Returns false so a check can report and leave in one statement.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}
bool allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
}
} // namespace

bool ResourcePath::isValid(std::string_view p, std::string* why) {
    const std::string quoted = "'" + std::string(p) + "'";
    if (p.empty()) return fail(why, "empty resource path");
    if (p.size() > 200) return fail(why, "resource path " + quoted + " is too long");
    if (p.front() == '/') return fail(why, "resource path " + quoted + " must be relative to the content folder");
    if (p.find("..") != std::string_view::npos) return fail(why, "resource path " + quoted + " must not contain '..'");
    for (char c : p)
        if (!allowed(c))
            return fail(why, "resource path " + quoted + " may hold only letters, digits, '_', '-' and '/' (no extension)");
    // A leading slash was refused above, so "Level/" and "a//b" are the forms of empty segment
    // left to catch.
    if (p.back() == '/' || p.find("//") != std::string_view::npos)
        return fail(why, "resource path " + quoted + " has an empty segment");
    if (why) why->clear();
    return true;
}

bool ResourcePath::isValidSceneName(std::string_view name, std::string* why) {
    if (!isValid(name, why)) return false;
    if (name.find('/') != std::string_view::npos)
        return fail(why, "scene name '" + std::string(name) + "' must not contain '/'");
    return true;
}

std::string ResourcePath::fileFor(const std::string& contentDir, std::string_view path) {
    std::string f = contentDir;
    // An empty contentDir gets no slash, which would make the result absolute.
    if (!f.empty() && f.back() != '/') f += '/';
    return f + std::string(path) + ".json";
}

std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // Empty segments are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty
        // string, so the result holds at least one entry.
        out.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return out;
        start = slash + 1;
    }
}

} // namespace engine
