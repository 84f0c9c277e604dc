/*
 * Counts the objects of a parsed tree, each node as one plus everything beneath it.
 */
#include "engine/content/Template.h"

namespace engine {
namespace {
size_t countNodes(const NodeDesc& n) {
    size_t c = 1;
    for (auto& ch : n.children) c += countNodes(ch);
    return c;
}
} // namespace

size_t Template::objectCount() const {
    size_t c = 0;
    for (auto& r : m_roots) c += countNodes(r);
    return c;
}

} // namespace engine
