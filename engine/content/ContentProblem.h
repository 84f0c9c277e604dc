#pragma once
#include <string>
#include <vector>

namespace engine {

// One thing wrong with a content file: which file, where in it (a JSON
// Pointer such as "/children/2/components/0/speed"; empty for the whole
// file) and what is wrong.
struct ContentProblem {
    std::string file;
    std::string path;
    std::string rule;

    // "content/Level/Level7.json: /children/2/components/0/speed: expected a number, got "fast""
    std::string text() const;
    bool operator==(const ContentProblem&) const = default;
    bool operator<(const ContentProblem& o) const;
};

using ContentProblems = std::vector<ContentProblem>;

} // namespace engine
