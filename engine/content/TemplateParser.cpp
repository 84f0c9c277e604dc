/*
 * Turns JSON text into a Template in two passes. The first builds the tree of nodes and
 * components, copying prefabs from the cache and applying their overrides; the second replaces
 * object paths in field values with child indices, which needs the whole tree. Mistakes are added
 * to the template's problem list and parsing goes on, so one run reports as many as it can. A
 * prefab is fetched through the cache, which may start another parser on the same stack of file
 * names; that stack is how a cycle is noticed.
 */
#include "engine/content/TemplateParser.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldJson.h"
#include "engine/content/JsonReader.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/TemplateCache.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Only the text for the error message. The test itself uses the list `known` in parseNode, so a
// new node key has to be added in both places.
constexpr const char* kNodeKeys = "name, tag, active, layer, transform, components, children, prefab, overrides";

bool isComment(const std::string& key) { return key.rfind("//", 0) == 0; }

std::string join(const std::vector<std::string>& parts, const char* sep) {
    std::string s;
    for (auto& p : parts) s += (s.empty() ? "" : sep) + p;
    return s;
}

// The children of a node, or a scene's roots (its virtual root).
const std::vector<NodeDesc>& childrenOf(const NodeDesc* node, const std::vector<NodeDesc>& sceneRoots) {
    return node ? node->children.items() : sceneRoots;
}

} // namespace

// The state of one parse, made by parseText and gone when it returns. It writes straight into the
// template through `t`, which is still private to this parse; afterwards the template is shared as
// const.
struct TemplateParser::Impl {
    TemplateParser& self;
    Template& t;
    // One string for the whole file, shared by its nodes, components and decoded values, so each
    // can say where it was written without a copy of the name.
    std::shared_ptr<const std::string> file;

    void problem(const std::string& path, std::string rule) { t.m_problems.push_back({*file, path, std::move(rule)}); }

    // Gives the field decoder the same problem list, so callers add no message of their own when
    // decode() returns false.
    FieldJson::Context context() {
        FieldJson::Context c;
        c.file = file;
        c.problems = &t.m_problems;
        c.registry = &self.m_cache.registry();
        return c;
    }

    bool readString(const Json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) {
            problem(path, "expected a text, got " + FieldJson::shortText(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }

    bool readBool(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) {
            problem(path, "expected true or false, got " + FieldJson::shortText(j));
            return false;
        }
        out = j.get<bool>();
        return true;
    }

    bool readLayer(const Json& j, const std::string& path, int& out) {
        // Unsigned values are tested first, because reading a huge one as long long could wrap it
        // into range. 2147483647 passes, 2147483648 does not, and 3.0 is refused as it is stored
        // as a floating-point number.
        const bool fits = j.is_number_unsigned() ? j.get<unsigned long long>() <= 2147483647ULL
                                                 : j.is_number_integer() && j.get<long long>() >= -2147483648LL &&
                                                       j.get<long long>() <= 2147483647LL;
        if (!fits) {
            problem(path, "expected a whole number (32 bits), got " + FieldJson::shortText(j));
            return false;
        }
        out = j.get<int>();
        return true;
    }

    bool readVec3(const Json& j, const std::string& path, Vec3& out) {
        if (!j.is_array() || j.size() != 3) {
            problem(path, "expected [x, y, z], got " + FieldJson::shortText(j));
            return false;
        }
        for (size_t k = 0; k < 3; ++k) {
            // The limit lies just under the largest float, so the cast below stays finite. Written
            // as "not <=", the test would turn away NaN as well.
            if (!j[k].is_number() || !(std::fabs(j[k].get<double>()) <= 3.0e38)) {
                problem(path + "/" + std::to_string(k), "expected a number that fits a float, got " +
                                                            FieldJson::shortText(j[k]));
                return false;
            }
            // Components are stored as they are read, so [1, 2, "x"] changes x and y before it
            // fails. That does no harm to a built object, as the problem keeps the whole template
            // from being built.
            out[static_cast<int>(k)] = static_cast<float>(j[k].get<double>());
        }
        return true;
    }

    void readTransform(const Json& j, const std::string& path, NodeDesc& node) {
        if (!j.is_object()) {
            problem(path, "expected {\"position\", \"rotation\", \"scale\"}, got " + FieldJson::shortText(j));
            return;
        }
        // Only the keys present are written. On a prefab instance a transform with just "position"
        // therefore keeps the prefab's rotation and scale.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string sub = path + "/" + FieldJson::pointerKey(it.key());
            if (it.key() == "position") readVec3(*it, sub, node.position);
            else if (it.key() == "rotation") readVec3(*it, sub, node.rotation);
            else if (it.key() == "scale") readVec3(*it, sub, node.scale);
            else if (!isComment(it.key()))
                problem(sub, "unknown key '" + it.key() + "' of a transform; expected position, rotation, scale");
        }
    }

    // Returns a component in every case, with a null type when the type is missing or unknown.
    // Such a component has no fields, and the problem added with it keeps the template from being
    // built.
    ComponentDesc parseComponent(const Json& j, const std::string& path) {
        ComponentDesc c;
        c.file = file;
        c.path = path;
        if (!j.is_object()) {
            problem(path, "expected a component {\"type\": ..., fields...}, got " + FieldJson::shortText(j));
            return c;
        }
        auto type = j.find("type");
        if (type == j.end() || !type->is_string()) {
            problem(path, "a component needs \"type\": the name of a registered component type");
            return c;
        }
        const std::string typeName = type->get<std::string>();
        c.type = self.m_cache.registry().find(typeName);
        if (!c.type) {
            problem(path + "/type", "unknown component type '" + typeName + "'");
            return c;
        }
        const auto ctx = context();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || isComment(key)) continue;
            const std::string sub = path + "/" + FieldJson::pointerKey(key);
            // The enabled flag belongs to the component and not to its type, so it is handled
            // before the field look-up; a registered field of that name would not be reached.
            if (key == "enabled") {
                readBool(*it, sub, c.enabled);
                continue;
            }
            const FieldInfo* f = c.type->field(key);
            if (!f) {
                problem(sub, "unknown field '" + key + "' of " + typeName);
                continue;
            }
            FieldValue v;
            if (FieldJson::decode(*it, *f->type, sub, v, ctx)) {
                v.field = f;
                c.fields.push_back(std::move(v));
            }
        }
        return c;
    }

    // Applies one "path:Type.field" override to the copy of a prefab.
    void applyOverride(NodeDesc& root, const std::string& key, const Json& value, const std::string& path,
                       const std::string& prefabName) {
        // The last colon divides object from property: "Panel/Button:Image.color" gives where =
        // "Panel/Button" and what = "Image.color". Without a colon, as in "name", the override is
        // for the prefab's root.
        const size_t colon = key.rfind(':');
        const std::string where = colon == std::string::npos ? "" : key.substr(0, colon);
        const std::string what = colon == std::string::npos ? key : key.substr(colon + 1);
        NodeDesc* node = &root;
        if (!where.empty() && where != ".") {
            for (auto& seg : splitPath(where)) {
                auto it = std::find_if(node->children.begin(), node->children.end(),
                                       [&](const NodeDesc& n) { return n.name == seg; });
                if (it == node->children.end()) {
                    problem(path, "no object '" + where + "' in prefab '" + prefabName + "'");
                    return;
                }
                // The position is worked out before edit(), which may move the node to a fresh
                // copy of the list and so leave `it` pointing into the prefab's own. Each step
                // copies only the list it passes through, and the prefab in the cache stays as it
                // was.
                const auto k = static_cast<size_t>(it - node->children.begin());
                node = &node->children.edit()[k];
            }
        }
        // No dot means a property of the object itself; otherwise the first dot ends the type name
        // and the rest is the field.
        const size_t dot = what.find('.');
        if (dot == std::string::npos) {
            if (what == "name") readString(value, path, node->name);
            else if (what == "tag") readString(value, path, node->tag);
            else if (what == "active") readBool(value, path, node->active);
            else if (what == "layer") readLayer(value, path, node->layer);
            else if (what == "position") readVec3(value, path, node->position);
            else if (what == "rotation") readVec3(value, path, node->rotation);
            else if (what == "scale") readVec3(value, path, node->scale);
            else
                problem(path, "unknown override '" + what +
                                  "'; expected name, tag, active, layer, position, rotation, scale or Type.field");
            return;
        }
        std::string typeName = what.substr(0, dot);
        const std::string fieldName = what.substr(dot + 1);
        size_t index = 0;
        // The index counts from zero among components of the same type. For "Image[1]", br is 5
        // and the length 8, so the substring starts at 6, is one character long and gives "1";
        // resize() then leaves "Image". Without brackets the first component is meant.
        if (const size_t br = typeName.find('['); br != std::string::npos) {
            if (typeName.back() != ']') {
                problem(path, "bad component index in '" + typeName + "'; write Type[1] for the second one");
                return;
            }
            const std::string n = typeName.substr(br + 1, typeName.size() - br - 2);
            if (n.empty() || !std::all_of(n.begin(), n.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
                problem(path, "bad component index in '" + typeName + "'; write Type[1] for the second one");
                return;
            }
            index = std::stoul(n);
            typeName.resize(br);
        }
        const ComponentType* type = self.m_cache.registry().find(typeName);
        if (!type) {
            problem(path, "unknown component type '" + typeName + "'");
            return;
        }
        ComponentDesc* comp = nullptr;
        size_t seen = 0;
        // `seen` goes up only on components of the wanted type. For index 1 the first match
        // compares 0 and the second compares 1 and is taken. If none is taken, `seen` has become
        // the number of such components, which the message below reports.
        for (size_t k = 0; k < node->components.size(); ++k)
            if (node->components[k].type == type && seen++ == index) {
                comp = &node->components.edit()[k];
                break;
            }
        const std::string nodeLabel = where.empty() || where == "." ? "the root" : "'" + where + "'";
        if (!comp) {
            problem(path, nodeLabel + " of prefab '" + prefabName + "' has " +
                              (seen == 0 ? "no " + typeName : "only " + std::to_string(seen) + " " + typeName));
            return;
        }
        if (fieldName == "enabled") {
            readBool(value, path, comp->enabled);
            return;
        }
        const FieldInfo* f = type->field(fieldName);
        if (!f) {
            problem(path, "unknown field '" + fieldName + "' of " + typeName);
            return;
        }
        FieldValue v;
        if (!FieldJson::decode(value, *f->type, path, v, context())) return;
        v.field = f;
        // The component already sits in this instance's own list, but its field list may still be
        // the prefab's, so it needs an edit() of its own before the change.
        std::vector<FieldValue>& fields = comp->fields.edit();
        // Fields are matched by their FieldInfo pointer, which both sides got from the same type.
        // A field the prefab leaves at its default is appended; one it sets is merged with the new
        // value, so the list holds no second entry.
        auto existing = std::find_if(fields.begin(), fields.end(), [&](const FieldValue& x) { return x.field == f; });
        if (existing == fields.end()) fields.push_back(std::move(v));
        else existing->merge(v);
    }

    // A node is either written out or a prefab instance with changes.
    NodeDesc parseNode(const Json& j, const std::string& path) {
        NodeDesc node;
        node.file = file;
        node.path = path;
        if (!j.is_object()) {
            problem(path, "expected a node object, got " + FieldJson::shortText(j));
            return node;
        }
        // Unknown keys are reported in a pass of their own, so a misspelt optional key such as
        // "childern" is not silently passed over by the look-ups below.
        for (auto it = j.begin(); it != j.end(); ++it) {
            static const std::vector<std::string> known = {"name",     "tag",      "active", "layer",    "transform",
                                                           "components", "children", "prefab", "overrides"};
            if (isComment(it.key())) continue;
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                problem(path + "/" + FieldJson::pointerKey(it.key()),
                        "unknown key '" + it.key() + "' of a node; expected " + kNodeKeys);
        }
        auto prefab = j.find("prefab");
        // The prefab comes first because instancePrefab assigns the whole node. Keys read
        // afterwards win over the prefab and its overrides: with "name": "B" here and an override
        // "name": "A", the object is called B. A prefab instance may leave out its name and keep
        // the prefab's.
        if (prefab != j.end()) {
            instancePrefab(*prefab, j, path, node);
        } else {
            if (j.contains("overrides")) problem(path + "/overrides", "\"overrides\" need a \"prefab\" to apply to");
            if (!j.contains("name")) problem(path, "a node needs a \"name\"");
        }
        if (auto it = j.find("name"); it != j.end()) readString(*it, path + "/name", node.name);
        if (auto it = j.find("tag"); it != j.end()) readString(*it, path + "/tag", node.tag);
        if (auto it = j.find("active"); it != j.end()) readBool(*it, path + "/active", node.active);
        if (auto it = j.find("layer"); it != j.end()) readLayer(*it, path + "/layer", node.layer);
        if (auto it = j.find("transform"); it != j.end()) readTransform(*it, path + "/transform", node);
        // Components listed here are added after the prefab's; nothing is replaced. The first
        // push_back copies the shared list, so the prefab does not see the additions.
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) problem(path + "/components", "expected a list of components");
            else
                for (size_t k = 0; k < it->size(); ++k)
                    node.components.push_back(parseComponent((*it)[k], path + "/components/" + std::to_string(k)));
        }
        // Children too go after the prefab's. The order matters: references settled inside the
        // prefab are stored as child indices, which stay right only while the existing children
        // keep their places.
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) problem(path + "/children", "expected a list of nodes");
            else
                for (size_t k = 0; k < it->size(); ++k)
                    node.children.push_back(parseNode((*it)[k], path + "/children/" + std::to_string(k)));
        }
        return node;
    }

    void instancePrefab(const Json& prefab, const Json& j, const std::string& path, NodeDesc& node) {
        const std::string at = path + "/prefab";
        std::string name;
        if (!readString(prefab, at, name)) return;
        std::string why;
        if (!ResourcePath::isValid(name, &why)) {
            problem(at, why);
            return;
        }
        // The stack names the files being parsed, from the outermost to this one. If A uses B and
        // B uses A, it holds A, B when A is met again, and the message reads "A -> B -> A". The
        // test must come before the cache is asked: a file still being parsed has no entry yet and
        // would be parsed again without end.
        if (std::find(self.m_stack.begin(), self.m_stack.end(), name) != self.m_stack.end()) {
            auto chain = std::vector<std::string>(std::find(self.m_stack.begin(), self.m_stack.end(), name),
                                                  self.m_stack.end());
            chain.push_back(name);
            problem(at, "prefab cycle: " + join(chain, " -> "));
            return;
        }
        TemplatePtr p = self.m_cache.get(name, false, self.m_stack);
        // Noted before the checks below, so a missing or broken prefab is listed as well.
        // TemplateCache::keep follows this list to find what a scene is built of.
        if (std::find(t.m_prefabs.begin(), t.m_prefabs.end(), name) == t.m_prefabs.end()) t.m_prefabs.push_back(name);
        if (p->missing()) {
            problem(at, "prefab '" + name + "' not found (" + p->file() + ")");
            return;
        }
        if (!p->ok()) {
            // The prefab's own problems are copied so that this file's report shows the cause. Ten
            // uses of one broken prefab list them once, while "has errors" is added at each place
            // of use.
            for (auto& q : p->problems())
                if (std::find(t.m_problems.begin(), t.m_problems.end(), q) == t.m_problems.end())
                    t.m_problems.push_back(q);
            problem(at, "prefab '" + name + "' has errors");
            return;
        }
        // A template without problems that is no scene has exactly one root, so front() is there.
        // The copy shares the prefab's lists, and it takes over the prefab's file and path too.
        node = p->roots().front();
        if (auto ov = j.find("overrides"); ov != j.end()) {
            if (!ov->is_object()) {
                problem(path + "/overrides", "expected {\"Child/Path:Type.field\": value, ...}");
                return;
            }
            for (auto it = ov->begin(); it != ov->end(); ++it) {
                if (isComment(it.key())) continue;
                applyOverride(node, it.key(), *it, path + "/overrides/" + FieldJson::pointerKey(it.key()), name);
            }
        }
    }

    // ---- references ------------------------------------------------------

    // Child indices from the file's root to the object `path` names, or false.
    bool findInTree(const std::string& path, std::vector<uint32_t>& out) {
        // A scene has no single root, so null stands for the virtual one, and childrenOf() then
        // gives the scene's roots. For other files the root has been added before references are
        // resolved.
        const NodeDesc* root = t.m_scene ? nullptr : &t.m_roots.front();
        out.clear();
        if (path == ".") return root != nullptr;
        const NodeDesc* at = root;
        bool found = true;
        // The path starts below the root: "Panel/Button" looks for Panel among its children, then
        // Button in there. If they are the third and first child, out becomes 2, 0. Of several
        // siblings with one name the first is taken.
        for (auto& seg : splitPath(path)) {
            const auto& kids = childrenOf(at, t.m_roots);
            auto it = std::find_if(kids.begin(), kids.end(), [&](const NodeDesc& n) { return n.name == seg; });
            if (it == kids.end()) {
                found = false;
                break;
            }
            out.push_back(static_cast<uint32_t>(it - kids.begin()));
            at = &*it;
        }
        if (found) return true;
        // Only a single name may be searched for; a longer path has to match step by step. A
        // direct child has been found above already, so next comes the root itself, whose path is
        // empty, and then the rest of the tree.
        if (path.find('/') != std::string::npos) return false;
        // A single name: the first object of that name anywhere in the tree.
        out.clear();
        if (root && root->name == path) return true;
        return searchByName(childrenOf(root, t.m_roots), path, out);
    }

    // Searches depth first, with `out` always holding the way to the node being looked at. For D
    // in A{C}, B{C, D} the indices under A are pushed and popped again, and 1, 1 remains. When
    // nothing matches, `out` ends as it began.
    bool searchByName(const std::vector<NodeDesc>& kids, const std::string& name, std::vector<uint32_t>& out) {
        for (size_t k = 0; k < kids.size(); ++k) {
            out.push_back(static_cast<uint32_t>(k));
            if (kids[k].name == name || searchByName(kids[k].children.items(), name, out)) return true;
            out.pop_back();
        }
        return false;
    }

    // The way back from findInTree: follows its indices from the same starting point, so an empty
    // path gives the root of a template.
    const NodeDesc* nodeAt(const std::vector<uint32_t>& childPath) {
        const NodeDesc* at = t.m_scene ? nullptr : &t.m_roots.front();
        for (uint32_t k : childPath) at = &childrenOf(at, t.m_roots)[k];
        return at;
    }

    // A reference this file (or an outer one) may still settle.
    static bool isOpen(const FieldValue& v) {
        // A reference counts as open while it is neither null nor settled; lists are searched item
        // by item. Those a prefab has settled are left alone, so they go on pointing into their
        // own instance.
        if ((v.kind == FieldKind::ObjectRef || v.kind == FieldKind::ComponentRef) && !v.null && !v.ref.inTree) return true;
        return std::any_of(v.items.begin(), v.items.end(), isOpen);
    }

    void resolveValue(FieldValue& v, int depth) {
        if ((v.kind == FieldKind::ObjectRef || v.kind == FieldKind::ComponentRef) && !v.null && !v.ref.inTree) {
            std::vector<uint32_t> childPath;
            // A prefab settles "." as its own root when it is parsed itself, so what arrives here
            // open was not settled there, and a scene has no root object to offer.
            if (v.ref.path == "." && t.m_scene) {
                t.m_problems.push_back({v.file ? *v.file : *file, v.path, "\".\" names no object in a scene"});
            } else if (findInTree(v.ref.path, childPath)) {
                // The reference is stored as steps relative to its own node: up `depth` levels to
                // the root, then down by index. From a grandchild of the root to the root's first
                // child, that is scopeUp 2 and childPath 0, which still holds when the tree hangs
                // inside another. A path that is not found adds no problem and stays open for an
                // outer file.
                v.ref.inTree = true;
                v.ref.scopeUp = depth;
                v.ref.childPath = std::move(childPath);
                if (v.ref.component) {
                    const NodeDesc* target = nodeAt(v.ref.childPath);
                    const bool has = std::any_of(target->components.begin(), target->components.end(),
                                                 [&](const ComponentDesc& c) { return c.type == v.ref.component; });
                    if (!has)
                        t.m_problems.push_back({v.file ? *v.file : *file, v.path,
                                                "'" + v.ref.path + "' has no " + v.ref.component->name});
                }
            }
        }
        for (auto& item : v.items) resolveValue(item, depth);
    }

    // Lists shared with a prefab are copied only on the way to a value
    // that this file settles; everything else stays shared.
    bool resolveNode(NodeDesc& n, int depth) {
        // Works on copies while findInTree keeps reading t.m_roots. That is sound because
        // resolving changes only references, never names, component types or the order of
        // children.
        bool changed = false;
        for (size_t c = 0; c < n.components.size(); ++c)
            for (size_t k = 0; k < n.components[c].fields.size(); ++k) {
                if (!isOpen(n.components[c].fields[k])) continue;
                FieldValue v = n.components[c].fields[k];
                resolveValue(v, depth);
                // Nothing was settled, so the copy is dropped and the list stays shared with the
                // prefab.
                if (sameRefs(v, n.components[c].fields[k])) continue;
                n.components.edit()[c].fields.edit()[k] = std::move(v);
                changed = true;
            }
        for (size_t k = 0; k < n.children.size(); ++k) {
            if (!hasOpen(n.children[k])) continue;
            // The copy makes the child's lists shared, so any edit() inside gets its own. If
            // resolveNode reports no change, the copy is thrown away and this node's child list is
            // not touched.
            NodeDesc child = n.children[k]; // shares its lists
            if (!resolveNode(child, depth + 1)) continue;
            n.children.edit()[k] = std::move(child);
            changed = true;
        }
        return changed;
    }

    static bool hasOpen(const NodeDesc& n) {
        for (auto& c : n.components)
            if (std::any_of(c.fields.begin(), c.fields.end(), isOpen)) return true;
        return std::any_of(n.children.begin(), n.children.end(), hasOpen);
    }

    // Compares only the inTree flags, item by item. Resolving can do no more than set such a flag,
    // and scopeUp and childPath change only along with it.
    static bool sameRefs(const FieldValue& a, const FieldValue& b) {
        if (a.ref.inTree != b.ref.inTree || a.items.size() != b.items.size()) return false;
        for (size_t k = 0; k < a.items.size(); ++k)
            if (!sameRefs(a.items[k], b.items[k])) return false;
        return true;
    }

    // Runs after the whole file is read, since a reference may name an object written further
    // down. A scene root starts at depth 1, so its references climb one level to the virtual root,
    // and their first index then picks one of the scene's roots.
    void resolveReferences() {
        // A scene's roots hang under a virtual root, one level up.
        for (auto& r : t.m_roots) resolveNode(r, t.m_scene ? 1 : 0);
    }

    // ---- files -----------------------------------------------------------

    void parseScene(const Json& j) {
        if (!j.is_object()) {
            problem("", "a scene file is {\"name\": ..., \"roots\": [nodes]}");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string sub = "/" + FieldJson::pointerKey(it.key());
            if (it.key() == "name") {
                std::string n;
                // The expected name comes from the resource path. Text parsed without one has none
                // to compare, so the name written in it is taken over.
                if (readString(*it, sub, n) && !t.m_sceneName.empty() && n != t.m_sceneName)
                    problem(sub, "scene name '" + n + "' differs from its file name '" + t.m_sceneName + "'");
                if (t.m_sceneName.empty()) t.m_sceneName = n;
            } else if (it.key() == "roots") {
                if (!it->is_array()) {
                    problem(sub, "expected a list of nodes");
                    continue;
                }
                for (size_t k = 0; k < it->size(); ++k)
                    t.m_roots.push_back(parseNode((*it)[k], "/roots/" + std::to_string(k)));
            } else if (!isComment(it.key())) {
                problem(sub, "unknown key '" + it.key() + "' of a scene; expected name, roots");
            }
        }
        // Only a missing key is a problem; an empty list is a valid scene without objects.
        if (!j.contains("roots")) problem("", "a scene file needs \"roots\": [nodes]");
    }

    void parse(std::string_view text) {
        Json j;
        JsonReader reader(*file, t.m_problems);
        // The reader has already added the problem. Leaving here also skips resolveReferences,
        // which for a template relies on a root being there.
        if (!reader.parse(text, j)) return;
        if (t.m_scene) {
            parseScene(j);
        } else {
            t.m_roots.push_back(parseNode(j, ""));
        }
        resolveReferences();
    }
};

std::shared_ptr<Template> TemplateParser::parseText(std::string_view text, const std::string& label,
                                                    const std::string& resourcePath, bool scene) {
    auto t = std::make_shared<Template>();
    t->m_file = label;
    t->m_resourcePath = resourcePath;
    t->m_scene = scene;
    // "scenes/" is seven characters long, so "scenes/Start" gives the scene name "Start".
    if (scene && resourcePath.rfind("scenes/", 0) == 0) t->m_sceneName = resourcePath.substr(7);
    Impl impl{*this, *t, std::make_shared<const std::string>(label)};
    // Text without a resource path cannot be named as a prefab, so it has no place on the stack.
    // For a file, the name has to be there while its nodes are parsed, so that a prefab leading
    // back to it is recognised.
    const bool pushed = !resourcePath.empty();
    if (pushed) m_stack.push_back(resourcePath);
    impl.parse(text);
    if (pushed) m_stack.pop_back();
    return t;
}

// Gives a template with one problem and no roots, so callers get an object and never null.
// `missing` decides what a file using it as a prefab reports: "not found", or this problem copied
// along with "has errors".
std::shared_ptr<Template> TemplateParser::failed(const std::string& file, const std::string& resourcePath, bool scene,
                                                 std::string rule, bool missing) {
    auto t = std::make_shared<Template>();
    t->m_file = file;
    t->m_resourcePath = resourcePath;
    t->m_scene = scene;
    t->m_missing = missing;
    t->m_problems.push_back({file, "", std::move(rule)});
    return t;
}

std::shared_ptr<Template> TemplateParser::parseFile(const std::string& resourcePath, const std::string& file,
                                                    bool scene) {
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    // Opening a folder as a stream can succeed on some platforms, so that is asked separately. The
    // stream only tests whether the file opens; JsonReader::readFile does the reading, with its
    // size limit.
    if (!in || std::filesystem::is_directory(file, ec)) {
        const bool missing = !std::filesystem::exists(file, ec);
        return failed(file, resourcePath, scene, missing ? "file not found" : "cannot read file", missing);
    }
    in.close();
    std::string text;
    if (std::string why = JsonReader::readFile(file, text); !why.empty())
        return failed(file, resourcePath, scene, why, false);
    return parseText(text, file, resourcePath, scene);
}

} // namespace engine
