#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Template.h"

namespace engine {

class TemplateCache;

// Turns one content file into a Template: checks every key against the
// node format and the registry, decodes field values, expands prefabs
// (through the cache), applies overrides and finds references inside the
// tree. Collects every problem instead of stopping at the first.
class TemplateParser {
public:
    TemplateParser(TemplateCache& cache, std::vector<std::string>& stack) : m_cache(cache), m_stack(stack) {}

    std::shared_ptr<Template> parseFile(const std::string& resourcePath, const std::string& file, bool scene);
    std::shared_ptr<Template> parseText(std::string_view text, const std::string& label,
                                        const std::string& resourcePath, bool scene);
    // A template that builds nothing, for a name no file can have.
    static std::shared_ptr<Template> failed(const std::string& file, const std::string& resourcePath, bool scene,
                                            std::string rule, bool missing = false);

private:
    struct Impl;
    TemplateCache& m_cache;
    std::vector<std::string>& m_stack;
};

} // namespace engine
