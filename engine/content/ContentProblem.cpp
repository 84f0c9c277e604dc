/*
 * Joins a problem's rule to whichever of file and path are set, and sorts problems by file, path,
 * then rule.
 */
#include "engine/content/ContentProblem.h"

#include <tuple>

namespace engine {

std::string ContentProblem::text() const {
    std::string t = file;
    if (!path.empty()) t += (t.empty() ? "" : ": ") + path;
    return t.empty() ? rule : t + ": " + rule;
}

bool ContentProblem::operator<(const ContentProblem& o) const {
    return std::tie(file, path, rule) < std::tie(o.file, o.path, o.rule);
}

} // namespace engine
