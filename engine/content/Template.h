#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/FieldValue.h"
#include "engine/core/Math.h"

namespace engine {

struct ComponentType;

// One component of a parsed node: its type, enabled flag and the field
// values the file sets (fields it does not name keep the type's defaults).
struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
    std::shared_ptr<const std::string> file; // where it was written
    std::string path;
};

// One object of a parsed tree, prefabs already expanded and overrides applied.
struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    int layer = 0;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f}; // Euler degrees
    Vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<NodeDesc> children;
    std::shared_ptr<const std::string> file;
    std::string path;
};

// A parsed content file (a template, prefab or scene), immutable once
// parsed and shared by every copy built from it. A template with problems
// builds nothing.
class Template {
public:
    bool ok() const { return m_problems.empty(); }
    // The file does not exist (its problems say so too).
    bool missing() const { return m_missing; }
    const ContentProblems& problems() const { return m_problems; }
    const std::string& resourcePath() const { return m_resourcePath; }
    const std::string& file() const { return m_file; }
    bool isScene() const { return m_scene; }
    const std::string& sceneName() const { return m_sceneName; }
    // One root for a template; a scene's roots in order.
    const std::vector<NodeDesc>& roots() const { return m_roots; }
    size_t objectCount() const;

private:
    friend class TemplateParser;
    std::string m_resourcePath;
    std::string m_file;
    std::string m_sceneName;
    bool m_scene = false;
    bool m_missing = false;
    std::vector<NodeDesc> m_roots;
    ContentProblems m_problems;
};

using TemplatePtr = std::shared_ptr<const Template>;

} // namespace engine
