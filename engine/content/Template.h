#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/FieldValue.h"
#include "engine/core/Math.h"

namespace engine {

struct ComponentType;

// A list that copies of a parsed tree share until one of them changes it:
// a prefab's nodes, components and field values are parsed once, and every
// instance points at them, copying only what its overrides and references
// change (copy on write). Reading never copies.
template <class T>
class SharedList {
public:
    const std::vector<T>& items() const { return m_items ? *m_items : none(); }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    size_t size() const { return m_items ? m_items->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return (*m_items)[i]; }
    const T& front() const { return m_items->front(); }
    const T& back() const { return m_items->back(); }

    // The list to change, copied first when another tree shares it. Only a
    // tree still being parsed changes its lists, so an unshared list is
    // nobody else's.
    std::vector<T>& edit() {
        if (!m_items) m_items = std::make_shared<std::vector<T>>();
        else if (m_items.use_count() > 1) m_items = std::make_shared<std::vector<T>>(*m_items);
        return *m_items;
    }
    void push_back(T v) { edit().push_back(std::move(v)); }
    bool sharesWith(const SharedList& other) const { return m_items && m_items == other.m_items; }

private:
    static const std::vector<T>& none() {
        static const std::vector<T> list;
        return list;
    }
    std::shared_ptr<std::vector<T>> m_items;
};

// One component of a parsed node: its type, enabled flag and the field
// values the file sets (fields it does not name keep the type's defaults).
struct ComponentDesc {
    const ComponentType* type = nullptr;
    bool enabled = true;
    SharedList<FieldValue> fields;
    std::shared_ptr<const std::string> file; // where it was written
    std::string path;
};

// One object of a parsed tree, prefabs already expanded and overrides
// applied; an instance shares the prefab's lists except where it changes them.
struct NodeDesc {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    int layer = 0;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f}; // Euler degrees
    Vec3 scale{1.0f};
    SharedList<ComponentDesc> components;
    SharedList<NodeDesc> children;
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
    // Prefabs this file names in its nodes (not those inside them), once each.
    const std::vector<std::string>& prefabs() const { return m_prefabs; }

private:
    friend class TemplateParser;
    std::string m_resourcePath;
    std::string m_file;
    std::string m_sceneName;
    bool m_scene = false;
    bool m_missing = false;
    std::vector<NodeDesc> m_roots;
    std::vector<std::string> m_prefabs;
    ContentProblems m_problems;
};

using TemplatePtr = std::shared_ptr<const Template>;

} // namespace engine
