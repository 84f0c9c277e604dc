/*
 * Turns parsed templates, scenes and live objects into game objects, and writes a live tree back
 * out as JSON. Each build keeps one order: open a world batch, create all objects and components,
 * fill in their fields, close the batch, then wake the new tree unless an outer batch is still
 * open. Fields wait until all objects exist because a reference may point at one created later in
 * the same tree. Templates and scenes go through TreeBuilder, which also resolves their
 * references; copying a live object clones first and then remaps pointers. Templates come from the
 * shared cache, which beginFrame ages and trims.
 */
#include "engine/content/Content.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldJson.h"
#include "engine/content/FieldMemory.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/TemplateCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Ends the batch even if a constructor throws half-way.
class Batch {
public:
    explicit Batch(World& w) : m_world(w) { m_world.beginBatch(); }
    ~Batch() { end(); }
    // True when this was the outermost batch: the caller wakes the tree.
    bool end() {
        // m_open makes a second call harmless, so the destructor can follow an explicit end()
        // without closing an outer batch by mistake.
        if (m_open) {
            m_open = false;
            m_world.endBatch();
        }
        // Asked after our own batch is closed. An instantiate running inside another build gets
        // false here and leaves the waking to the outermost caller.
        return !m_world.inBatch();
    }

private:
    World& m_world;
    bool m_open = true;
};

struct Pass {
    bool skipDying;
    bool activeOnly;
};

// skipDying rejects objects marked for destruction, activeOnly those inactive in the hierarchy;
// with both off, everything passes.
bool usable(const GameObject& o, Pass p) {
    return !(p.skipDying && o.isPendingDestroy()) && (!p.activeOnly || o.activeInHierarchy());
}

GameObject* searchName(GameObject& o, const std::string& name, Pass p) {
    // An unusable object hides its whole subtree for this pass. The search is depth first, so a
    // parent wins over its children and an earlier sibling's subtree over a later sibling.
    if (!usable(o, p)) return nullptr;
    if (o.name() == name) return &o;
    for (auto& ch : o.transform().children())
        if (GameObject* g = searchName(*ch, name, p)) return g;
    return nullptr;
}

// A scene object by name (anywhere) or by path from a root. Active objects
// first; objects under something marked for destruction (a level being
// replaced) only when nothing else matches, since a survivor such as the
// player may still sit there until the frame ends.
GameObject* findInWorld(World& world, const std::string& path) {
    const auto segs = splitPath(path);
    const auto roots = world.roots();
    // Each pass covers all roots before the next, looser one starts, so an active match under the
    // last root beats an inactive one under the first.
    for (Pass pass : {Pass{true, true}, Pass{true, false}, Pass{false, true}, Pass{false, false}}) {
        for (GameObject* r : roots) {
            if (segs.size() == 1) {
                if (GameObject* g = searchName(*r, segs[0], pass)) return g;
                continue;
            }
            if (r->name() != segs[0] || !usable(*r, pass)) continue;
            GameObject* at = r;
            // Segment 0 was matched against the root itself, so the walk starts at 1. For
            // "Level/Door/Handle" it looks for Door among Level's direct children, then Handle
            // among Door's. At each step the first usable child of that name is followed, and a
            // step without a match leaves at null and ends the loop.
            for (size_t k = 1; at && k < segs.size(); ++k) {
                GameObject* next = nullptr;
                for (auto& ch : at->transform().children())
                    if (ch->name() == segs[k] && usable(*ch, pass)) {
                        next = ch.get();
                        break;
                    }
                at = next;
            }
            if (at) return at;
        }
    }
    return nullptr;
}

// Used for messages: the registered name of the type a field wants, or a general phrase when the
// field has no target type or that type is not registered.
std::string targetTypeName(const ComponentRegistry& reg, const TypeInfo& type) {
    if (type.target)
        if (const ComponentType* t = reg.findByType(*type.target)) return t->name;
    return "component of the field's type";
}

// Builds objects from parsed nodes, then writes their field values, so
// every reference inside the new tree has its target by then.
class TreeBuilder : public RefResolver {
public:
    TreeBuilder(World& world, const ComponentRegistry& reg, const std::string& file)
        : m_world(world), m_reg(reg), m_file(file) {}

    void buildScene(const std::vector<NodeDesc>& roots) {
        for (auto& r : roots) m_roots.push_back(build(r, nullptr, -1));
    }
    GameObject* buildOne(const NodeDesc& root, Transform* parent) {
        m_roots.push_back(build(root, parent, -1));
        return m_nodes[m_roots.back()].obj;
    }

    // Must run after all nodes are built, since resolve() looks targets up in m_nodes. m_current
    // tells resolve() which node the value belongs to, the starting point for references that
    // climb the tree.
    void applyFields() {
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            m_current = static_cast<int>(i);
            const Node& n = m_nodes[i];
            for (size_t c = 0; c < n.components.size(); ++c) {
                Component* comp = n.components[c];
                const ComponentDesc& d = n.desc->components[c];
                // Field addresses count from the pointer that type->self returns, or from the
                // Component pointer itself when the type has no such function.
                void* self = d.type->self ? d.type->self(comp) : comp;
                for (auto& v : d.fields) FieldMemory::apply(v, *v.field->type, v.field->address(self), this);
            }
        }
    }

    std::vector<GameObject*> rootObjects() const {
        std::vector<GameObject*> out;
        for (int r : m_roots) out.push_back(m_nodes[r].obj);
        return out;
    }

    Object* resolve(const FieldValue& v, const TypeInfo& type) override {
        GameObject* target = nullptr;
        if (v.ref.inTree) {
            // In-tree references are steps, not names: climb scopeUp parents from the current
            // node, then go down by child index. With scopeUp 1 and childPath {2}, the target is
            // the third child of the current node's parent. An index of -1 stands for the level
            // above the roots, where the next step picks from m_roots.
            int at = m_current;
            for (int s = 0; s < v.ref.scopeUp && at >= 0; ++s) at = m_nodes[at].parent;
            bool ok = true;
            for (uint32_t k : v.ref.childPath) {
                const std::vector<int>& kids = at < 0 ? m_roots : m_nodes[at].kids;
                if (k >= kids.size()) {
                    ok = false;
                    break;
                }
                at = kids[k];
            }
            // Ending at -1 means the reference led to the level above the roots, which has no
            // object.
            if (ok && at >= 0) target = m_nodes[at].obj;
        } else {
            target = findInWorld(m_world, v.ref.path);
        }
        if (!target) {
            report(v, "no object '" + v.ref.path + "' in this tree or the scene");
            return nullptr;
        }
        if (type.kind == FieldKind::ObjectRef) return target;
        // The reference names a component type. The first component registered as exactly that
        // type decides the result: it is returned if the field accepts it and reported if not,
        // with no search for another.
        if (v.ref.component) {
            for (auto& c : target->components()) {
                if (m_reg.findFor(*c) != v.ref.component) continue;
                if (type.accepts && !type.accepts(*c)) {
                    report(v, v.ref.component->name + " on '" + v.ref.path + "' is not a " + targetTypeName(m_reg, type));
                    return nullptr;
                }
                return c.get();
            }
            report(v, "'" + v.ref.path + "' has no " + v.ref.component->name);
            return nullptr;
        }
        // No component type was named, so the field's own type picks a fitting component on the
        // target.
        Component* c = type.findOn ? type.findOn(*target) : nullptr;
        if (!c) report(v, "'" + v.ref.path + "' has no " + targetTypeName(m_reg, type));
        return c;
    }

private:
    // desc points into the template, which must therefore outlive the builder. parent and kids are
    // indices into m_nodes, with parent -1 for a root, so they stay valid when the vector grows.
    struct Node {
        const NodeDesc* desc;
        GameObject* obj;
        int parent;
        std::vector<int> kids;
        std::vector<Component*> components;
    };

    // Creates one object with its components, then its children, and returns its index. Nodes are
    // stored parent first, and kids keeps the order of the template's children, which resolve()
    // relies on when it follows child indices.
    int build(const NodeDesc& d, Transform* parent, int parentIndex) {
        GameObject* o = m_world.createObject(d.name, parent);
        o->setTag(d.tag);
        o->setLayer(d.layer);
        Transform& t = o->transform();
        t.setLocalPosition(d.position);
        t.setLocalEulerAngles(d.rotation);
        t.setLocalScale(d.scale);
        const int index = static_cast<int>(m_nodes.size());
        m_nodes.push_back(Node{&d, o, parentIndex, {}, {}});
        if (parentIndex >= 0) m_nodes[parentIndex].kids.push_back(index);
        // The node is reached by index each time because building children pushes to m_nodes and
        // may move its elements; a reference held across that would dangle.
        m_nodes[index].components.reserve(d.components.size());
        for (auto& cd : d.components) {
            Component* c = o->addComponent(cd.type->create());
            c->setEnabled(cd.enabled);
            m_nodes[index].components.push_back(c);
        }
        if (!d.active) o->setActive(false);
        for (auto& ch : d.children) build(ch, &t, index);
        return index;
    }

    void report(const FieldValue& v, const std::string& rule) {
        // A value that carries its own file is reported against that file rather than the one
        // being built.
        Log::error((v.file ? *v.file : m_file) + ": " + v.path + ": " + rule);
    }

    World& m_world;
    const ComponentRegistry& m_reg;
    // Held by reference: the string passed to the constructor must outlive the builder.
    const std::string& m_file;
    std::vector<Node> m_nodes;
    std::vector<int> m_roots;
    int m_current = -1;
};

void logProblems(const Template& t) {
    for (auto& p : t.problems()) Log::error(p.text());
}

// ---- writing a live tree ---------------------------------------------------

using Json = nlohmann::ordered_json;

bool isInside(const GameObject& o, const GameObject& root) {
    for (const GameObject* g = &o; g; g = g->parentObject())
        if (g == &root) return true;
    return false;
}

// Names from just below root down to o. For Hand under Arm under the root Player the result is
// "Arm/Hand"; for the root itself it is ".".
std::string relativePath(const GameObject& o, const GameObject& root) {
    if (&o == &root) return ".";
    std::string p = o.name();
    for (const GameObject* g = o.parentObject(); g && g != &root; g = g->parentObject()) p = g->name() + "/" + p;
    return p;
}

Json vec3(const Vec3& v) { return Json::array({FieldJson::tidyFloat(v.x), FieldJson::tidyFloat(v.y), FieldJson::tidyFloat(v.z)}); }

// Writes one object and, recursively, its children. Values equal to the defaults are left out to
// keep the text short, except component fields, which are all written. root stays the same through
// the recursion because references are written relative to it.
Json writeNode(const GameObject& o, const GameObject& root, const ComponentRegistry& reg) {
    Json n = Json::object();
    n["name"] = o.name();
    if (o.tag() != "Untagged") n["tag"] = o.tag();
    if (!o.activeSelf()) n["active"] = false;
    if (o.layer() != 0) n["layer"] = o.layer();
    const Transform& t = o.transform();
    Json tr = Json::object();
    if (t.localPosition() != Vec3(0.0f)) tr["position"] = vec3(t.localPosition());
    // The dot product with the identity is the cosine of half the angle. Its absolute value is
    // taken because q and -q are the same rotation. Turns below roughly 0.05 degrees count as none
    // and are not written.
    if (glm::abs(glm::dot(t.localRotation(), Quat(1, 0, 0, 0))) < 1.0f - 1e-7f) tr["rotation"] = vec3(t.localEulerAngles());
    if (t.localScale() != Vec3(1.0f)) tr["scale"] = vec3(t.localScale());
    if (!tr.empty()) n["transform"] = std::move(tr);

    // Text for a reference: a path relative to root when the target lies inside the tree, its
    // scene path otherwise, and an empty string for null.
    auto refText = [&](Object* target, const TypeInfo& type) -> std::string {
        auto* comp = dynamic_cast<Component*>(target);
        const GameObject* go = comp ? &comp->gameObject() : dynamic_cast<GameObject*>(target);
        if (!go) return {};
        std::string p = isInside(*go, root) ? relativePath(*go, root) : go->path();
        // The component name is added only when a plain lookup by the field's type would find a
        // different component, such as the first of two that both fit.
        if (comp && type.findOn && type.findOn(const_cast<GameObject&>(*go)) != comp)
            if (const ComponentType* ct = reg.findFor(*comp)) p += "#" + ct->name;
        return p;
    };
    Json comps = Json::array();
    for (auto& c : o.components()) {
        const ComponentType* type = reg.findFor(*c);
        if (!type) continue;
        Json cj = Json::object();
        cj["type"] = type->name;
        if (!c->enabled()) cj["enabled"] = false;
        void* self = type->self ? type->self(c.get()) : c.get();
        for (auto& f : type->fields) {
            Json v;
            FieldJson::write(*f.type, f.address(self), v, refText);
            cj[f.name] = std::move(v);
        }
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) n["components"] = std::move(comps);
    Json kids = Json::array();
    for (auto& ch : t.children()) kids.push_back(writeNode(*ch, root, reg));
    if (!kids.empty()) n["children"] = std::move(kids);
    return n;
}

} // namespace

Content::Content(World& world) : m_world(world), m_cache(std::make_shared<TemplateCache>("content")) {}

Content::~Content() = default;

void Content::setContentDir(std::string dir) { m_cache->setContentDir(std::move(dir)); }
std::string Content::contentDir() const { return m_cache->contentDir(); }
void Content::clearCache() { m_cache->clear(); }

void Content::beginFrame(double dt) {
    m_cache->advance(dt);
    m_sinceTrim += dt;
    // Frame times add up until a full second has passed; at 0.016 s a frame, the trim runs on the
    // 63rd frame.
    if (m_sinceTrim < 1.0) return;
    m_sinceTrim = 0;
    m_cache->trim(kUnusedSeconds);
}

TemplatePtr Content::tryLoad(std::string_view resourcePath) { return m_cache->get(resourcePath); }

TemplatePtr Content::load(std::string_view resourcePath) {
    TemplatePtr t = m_cache->get(resourcePath);
    if (t->ok()) return t;
    logProblems(*t);
    return nullptr;
}

TemplatePtr Content::parseText(std::string_view json, const std::string& label) {
    return m_cache->parseText(json, label, false);
}

TemplatePtr Content::tryLoadScene(std::string_view name) { return m_cache->getScene(name); }

GameObject* Content::instantiate(std::string_view resourcePath, Transform* parent) {
    TemplatePtr t = load(resourcePath);
    // t stays in scope for the whole build, since the builder keeps pointers into the template's
    // nodes.
    return t ? instantiate(*t, parent) : nullptr;
}

GameObject* Content::instantiate(const PrefabName& prefab, Transform* parent) {
    if (prefab.empty()) {
        Log::error("instantiate: no prefab named");
        return nullptr;
    }
    return instantiate(prefab.name, parent);
}

GameObject* Content::instantiate(const Template& tmpl, Transform* parent) {
    if (!tmpl.ok()) {
        logProblems(tmpl);
        return nullptr;
    }
    // buildOne creates a single root and returns it, so a template with none or several cannot be
    // built here.
    if (tmpl.isScene() || tmpl.roots().size() != 1) {
        Log::error(tmpl.file() + ": a scene is loaded through the scene manager, not instantiated");
        return nullptr;
    }
    TreeBuilder builder(m_world, m_cache->registry(), tmpl.file());
    Batch batch(m_world);
    GameObject* root = builder.buildOne(tmpl.roots().front(), parent);
    // Before the batch closes, so components have their values when the tree wakes.
    builder.applyFields();
    if (batch.end()) m_world.activateTree(root);
    return root;
}

std::vector<GameObject*> Content::buildScene(const Template& scene) {
    if (!scene.ok()) {
        logProblems(scene);
        return {};
    }
    TreeBuilder builder(m_world, m_cache->registry(), scene.file());
    Batch batch(m_world);
    builder.buildScene(scene.roots());
    builder.applyFields();
    m_world.setSceneName(scene.sceneName());
    auto roots = builder.rootObjects();
    if (batch.end()) {
        // Waking one root runs component code that may destroy another root still waiting in this
        // list. The Ref handles are checked before each call, so a root that is gone is skipped.
        std::vector<Ref<GameObject>> alive(roots.begin(), roots.end());
        for (auto& r : alive)
            if (GameObject* g = r.get()) m_world.activateTree(g);
    }
    return roots;
}

GameObject* Content::instantiate(const GameObject& original, Transform* parent) {
    const ComponentRegistry& reg = m_cache->registry();
    struct Pair {
        Component* from;
        Component* to;
        const ComponentType* type;
    };
    std::vector<Pair> pairs;
    // Maps each original object and component to its copy; remap uses it to redirect references.
    std::unordered_map<const Object*, Object*> copies;

    Batch batch(m_world);
    auto cloneNode = [&](auto& self, const GameObject& src, Transform* under) -> GameObject* {
        GameObject* o = m_world.createObject(src.name(), under);
        copies[&src] = o;
        o->setTag(src.tag());
        o->setLayer(src.layer());
        const Transform& st = src.transform();
        o->transform().setLocalPosition(st.localPosition());
        o->transform().setLocalRotation(st.localRotation());
        o->transform().setLocalScale(st.localScale());
        // pairs remembers each copied component for the field pass further down, which has to wait
        // until copies is complete.
        for (auto& c : src.components()) {
            const ComponentType* type = reg.findFor(*c);
            if (!type) {
                Log::warning("instantiate: " + c->typeName() + " on " + src.path() +
                             " is not a registered component; the copy has none");
                continue;
            }
            Component* copy = o->addComponent(type->create());
            copy->setEnabled(c->enabled());
            copies[c.get()] = copy;
            pairs.push_back({c.get(), copy, type});
        }
        if (!src.activeSelf()) o->setActive(false);
        for (auto& ch : st.children()) self(self, *ch, &o->transform());
        return o;
    };
    // Copying an object under its own subtree: build it aside, then move it.
    const bool intoItself = parent && parent->isChildOf(&original.transform());
    // cloneNode walks the original's child lists while it creates objects. Were the copy attached
    // inside that subtree at once, the walk could meet the copy itself, so it is built as a root
    // and moved afterwards with its local pose kept.
    GameObject* root = cloneNode(cloneNode, original, intoItself ? nullptr : parent);
    if (intoItself) root->transform().setParent(parent, false);
    // Without a parent the copied local pose would lose the effect of the original's ancestors. An
    // original at local (1,0,0) under an unrotated, unscaled parent at (10,0,0) gives a copy at
    // (11,0,0).
    if (!parent) {
        root->transform().setPosition(original.transform().position());
        root->transform().setRotation(original.transform().rotation());
        root->transform().setLocalScale(original.transform().lossyScale());
    }
    // Pointers to anything outside the copied subtree, and null, are not in the map and come back
    // unchanged.
    const auto remap = [&](Object* o) -> Object* {
        auto it = copies.find(o);
        return it == copies.end() ? o : it->second;
    };
    for (auto& p : pairs) {
        void* from = p.type->self ? p.type->self(p.from) : p.from;
        void* to = p.type->self ? p.type->self(p.to) : p.to;
        for (auto& f : p.type->fields) FieldMemory::copy(*f.type, f.address(from), f.address(to), remap);
    }
    if (batch.end()) m_world.activateTree(root);
    return root;
}

std::string Content::toJson(const GameObject& root) const {
    // Indented by two spaces. Invalid UTF-8 in a name or text is replaced instead of making dump
    // throw.
    return writeNode(root, root, m_cache->registry()).dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
