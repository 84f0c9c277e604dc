#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;

// Parsed content files by resource path, shared by every copy built from
// them, so building the same level again reads no file and parses no JSON.
// Safe to use from a worker thread (scene loads parse off the main thread);
// it never touches game objects.
class TemplateCache {
public:
    explicit TemplateCache(std::string contentDir = "content", const ComponentRegistry* registry = nullptr);

    // Changing the folder empties the cache.
    void setContentDir(std::string dir);
    std::string contentDir() const;
    const ComponentRegistry& registry() const { return *m_registry; }

    // Never null: a missing, unreadable or broken file gives a template
    // whose problems say why (and which is cached like any other).
    TemplatePtr get(std::string_view resourcePath);
    // content/scenes/<name>.json, read as a scene.
    TemplatePtr getScene(std::string_view sceneName);
    // JSON that is no file (generated content, tests), named `label` in
    // problems; not cached. Prefabs it names come from the cache.
    TemplatePtr parseText(std::string_view text, const std::string& label, bool scene = false);

    void clear();
    size_t size() const;

private:
    friend class TemplateParser;
    // `stack` holds the files being parsed around this one, to catch cycles.
    TemplatePtr get(std::string_view resourcePath, bool scene, std::vector<std::string>& stack);

    mutable std::mutex m_mutex;
    std::string m_dir;
    const ComponentRegistry* m_registry;
    std::unordered_map<std::string, TemplatePtr> m_templates;
};

} // namespace engine
