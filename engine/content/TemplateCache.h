#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/Template.h"

namespace engine {

class ComponentRegistry;

// Parsed content files by resource path, shared by every copy built from
// them, so building the same level again reads no file and parses no JSON.
// A file not asked for during a while is dropped (trim), except the current
// scene and the prefabs it uses, so a long session does not keep every level
// it ever built. Safe to use from a worker thread (scene loads parse off the
// main thread); it never touches game objects.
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

    // The cache's clock, in seconds; every get() stamps its file with it.
    void advance(double seconds);
    double now() const;
    // Drops files not asked for during `unusedFor` seconds, except those
    // kept; returns how many were dropped.
    size_t trim(double unusedFor);
    // Keeps this file and every prefab it uses, directly or not, whatever
    // their age (the current scene); null keeps nothing.
    void keep(TemplatePtr scene);
    bool contains(std::string_view resourcePath) const;

private:
    friend class TemplateParser;
    // `stack` holds the files being parsed around this one, to catch cycles.
    TemplatePtr get(std::string_view resourcePath, bool scene, std::vector<std::string>& stack);

    mutable std::mutex m_mutex;
    std::string m_dir;
    const ComponentRegistry* m_registry;
    struct Entry {
        TemplatePtr t;
        double lastUse = 0;
    };
    std::unordered_map<std::string, Entry> m_templates;
    double m_now = 0;
    TemplatePtr m_kept;
    std::unordered_set<std::string> m_keptKeys; // it and the prefabs it is built of
};

} // namespace engine
