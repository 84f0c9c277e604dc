#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Subsystem.h"

namespace engine {

class GameObject;
class Transform;
class World;
class TemplateCache;

// Content files turned into game objects: templates and prefabs by
// resource path ("Level/Level7" is <contentDir>/Level/Level7.json), copies
// of live objects, and the trees of scenes. Parsed files are cached, so
// building the same level again costs only the objects themselves.
// Reached as world.system<Content>().
class Content : public Subsystem {
public:
    explicit Content(World& world);
    ~Content() override;

    // Where resource paths point; "content" (relative to the working
    // folder) until set. Changing it empties the cache.
    void setContentDir(std::string dir);
    std::string contentDir() const;

    // The parsed template, or null when the file is missing or broken (each
    // problem logged with file and JSON path).
    TemplatePtr load(std::string_view resourcePath);
    // The same without logging; never null (see Template::problems).
    TemplatePtr tryLoad(std::string_view resourcePath);
    // A template from JSON text that is no file, named `label` in messages.
    TemplatePtr parseText(std::string_view json, const std::string& label);

    // Builds a copy of a template under `parent` (null: a root of the active
    // scene), its transform local to the parent. References inside the
    // template point into the new copy; names not found there are looked up
    // among the scene objects. Awake and onEnable run for the whole new tree
    // (if it is active in the hierarchy) before this returns, parents before
    // children. Null, with the problems logged, when the template is broken.
    GameObject* instantiate(std::string_view resourcePath, Transform* parent = nullptr);
    GameObject* instantiate(const PrefabName& prefab, Transform* parent = nullptr);
    GameObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Copy of a live object and its subtree: name, tag, layer, active flag,
    // pose and every described field of every registered component;
    // references into the subtree point at the copy, others stay. Under a
    // parent the local pose is kept; as a root, the original's world pose.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

    // Scenes: content/scenes/<name>.json, parsed (never null; see problems).
    TemplatePtr tryLoadScene(std::string_view name);
    // Builds a parsed scene's roots into the active scene, names the scene
    // after it and wakes the new objects. Does not unload anything first.
    std::vector<GameObject*> buildScene(const Template& scene);

    // A live tree written in the template format (tools, tests, debugging).
    std::string toJson(const GameObject& root) const;

    // The parse cache, shared with worker threads that parse scenes.
    std::shared_ptr<TemplateCache> cache() const { return m_cache; }
    void clearCache();

    // Files not asked for during this many seconds of frames leave the cache
    // (the current scene's stay); checked about once a second.
    static constexpr double kUnusedSeconds = 120.0;
    void beginFrame(double dt) override;

private:
    World& m_world;
    std::shared_ptr<TemplateCache> m_cache;
    double m_sinceTrim = 0;
};

} // namespace engine
