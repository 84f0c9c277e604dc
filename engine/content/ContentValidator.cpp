/*
 * Checks a content folder and returns the problems found, without creating a game object. validate
 * lists the .json files and sends each either to the file rule matching its path or to the
 * template parser. The names in all error-free templates are then gathered in an index, which must
 * be complete before any reference is checked, since one file may refer to an object in another.
 * Checker next walks each error-free template, testing references, asset names and component
 * rules, and the registered tree rules run after it. The result is sorted and freed of duplicates.
 */
#include "engine/content/ContentValidator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldMemory.h"
#include "engine/content/JsonReader.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateCache.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The file's text, or false with its problem added.
bool readText(const std::string& file, std::string& out, ContentProblems& problems) {
    // readFile returns an empty string on success and the reason for the failure otherwise.
    std::string why = JsonReader::readFile(file, out);
    if (why.empty()) return true;
    problems.push_back({file, "", std::move(why)});
    return false;
}

// Known data files until their modules register rules of their own: at
// least they must be JSON.
void mustBeJson(const ContentFile& f, ContentProblems& out) {
    // The parsed value is dropped; the parse is run for the problems the reader adds to out.
    nlohmann::json j;
    JsonReader(f.file, out).parse(f.text, j);
}

const char* assetLabel(FieldKind k) {
    switch (k) {
    case FieldKind::Sprite: return "sprite";
    case FieldKind::Clip: return "sound clip";
    case FieldKind::Controller: return "animator controller";
    case FieldKind::StringId: return "string id";
    default: return "name";
    }
}

// Every object name of every scene and template, and which names sit
// directly under which, so a reference to a scene object can be checked
// without building anything.
struct NameIndex {
    std::set<std::string> names;
    // For a tree A with child B and grandchild C this holds "A/B" and "B/C", not the full path.
    std::set<std::string> pairs; // "parent/child"

    void add(const NodeDesc& n) {
        names.insert(n.name);
        for (auto& ch : n.children) {
            pairs.insert(n.name + "/" + ch.name);
            add(ch);
        }
    }
    // Tests each name and each parent/child step by itself. "A/B/C" is accepted when A/B occurs in
    // one tree and B/C in another, so true means the path is plausible, while false means that no
    // indexed tree contains it.
    bool knows(const std::string& path) const {
        const std::vector<std::string> segs = splitPath(path);
        for (auto& s : segs)
            if (!names.count(s)) return false;
        for (size_t k = 1; k < segs.size(); ++k)
            if (!pairs.count(segs[k - 1] + "/" + segs[k])) return false;
        return true;
    }
};

// Tells whether a struct with rules sits anywhere inside this type, through lists and nested
// fields. The depth limit ends the recursion for types that contain themselves, such as a struct
// with a list of its own kind.
bool hasRowRules(const TypeInfo& t, int depth = 0) {
    if (depth > 16) return false;
    if (t.kind == FieldKind::List) return hasRowRules(*t.element, depth + 1);
    if (t.kind != FieldKind::Struct) return false;
    if (!t.rules.empty()) return true;
    return std::any_of(t.fields.begin(), t.fields.end(), [&](const FieldInfo& f) { return hasRowRules(*f.type, depth + 1); });
}

class Checker {
public:
    Checker(TemplateCache& cache, const ComponentRegistry& reg, const NameIndex& index,
            const std::map<FieldKind, std::set<std::string>>& assets, ContentProblems& out)
        : m_cache(cache), m_reg(reg), m_index(index), m_assets(assets), m_out(out) {}

    // Sets the template that kidsOf and problem fall back on, so it has to come before any walk. A
    // scene's chain starts with a null entry and a prefab's with its root, which decides how far a
    // reference may climb.
    void check(const Template& t) {
        m_template = &t;
        std::vector<const NodeDesc*> chain;
        if (t.isScene()) {
            chain.push_back(nullptr); // the virtual root above a scene's roots
            for (auto& r : t.roots()) walk(r, chain);
        } else {
            for (auto& r : t.roots()) walk(r, chain);
        }
    }

private:
    // chain holds the path from the top down to n while its values are checked. The pop at the end
    // restores it for the next sibling.
    void walk(const NodeDesc& n, std::vector<const NodeDesc*>& chain) {
        chain.push_back(&n);
        for (auto& c : n.components) {
            for (auto& v : c.fields) checkValue(v, chain);
            checkRules(c);
        }
        for (auto& ch : n.children) walk(ch, chain);
        chain.pop_back();
    }

    void problem(const FieldValue& v, std::string rule) {
        m_out.push_back({v.file ? *v.file : m_template->file(), v.path, std::move(rule)});
    }

    // Null stands for the level above the roots, whose children are the template's roots.
    const std::vector<NodeDesc>& kidsOf(const NodeDesc* n) const { return n ? n->children.items() : m_template->roots(); }

    const NodeDesc* targetOf(const FieldValue& v, const std::vector<const NodeDesc*>& chain, bool& ok) const {
        ok = false;
        // The last chain entry is the node holding the value. In a scene, a root's child has the
        // chain {null, root, child}: scopeUp 1 gives index 3 - 1 - 1 = 1, the root, and scopeUp 2
        // gives 0, the level above it. A negative index means the reference climbs past the top.
        const int up = static_cast<int>(chain.size()) - 1 - v.ref.scopeUp;
        if (up < 0) return nullptr;
        const NodeDesc* at = chain[up];
        for (uint32_t k : v.ref.childPath) {
            const auto& kids = kidsOf(at);
            if (k >= kids.size()) return nullptr;
            at = &kids[k];
        }
        // Ending on the null entry is no success, as there is no object at that level.
        ok = at != nullptr;
        return at;
    }

    // accepts needs a real component to test, so one instance per type is created on first use and
    // kept for the life of the checker. Its fields are never filled from a file.
    Component& prototype(const ComponentType* type) {
        auto& p = m_prototypes[type];
        if (!p) p = type->create();
        return *p;
    }

    void checkValue(const FieldValue& v, const std::vector<const NodeDesc*>& chain) {
        switch (v.kind) {
        case FieldKind::Prefab:
            if (!v.text.empty()) {
                // An empty prefab name is left alone. A named one is loaded through the cache
                // validate also uses, and a missing file is told apart from one that exists but
                // has errors.
                TemplatePtr p = m_cache.get(v.text);
                if (p->missing()) problem(v, "prefab '" + v.text + "' not found (" + p->file() + ")");
                else if (!p->ok()) problem(v, "prefab '" + v.text + "' has errors");
            }
            break;
        case FieldKind::Sprite:
        case FieldKind::Clip:
        case FieldKind::Controller:
        case FieldKind::StringId:
            // Names are compared only for kinds that have a name source; without one there is no
            // entry in m_assets and nothing is reported. An empty name counts as no asset.
            if (auto it = m_assets.find(v.kind); it != m_assets.end() && !v.text.empty() && !it->second.count(v.text))
                problem(v, std::string("unknown ") + assetLabel(v.kind) + " '" + v.text + "'");
            break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            if (!v.null) checkRef(v, chain);
            break;
        default: break;
        }
        // Values nested in this one are checked the same way, with the same chain, because they
        // belong to the same node.
        for (auto& item : v.items) checkValue(item, chain);
    }

    void checkRef(const FieldValue& v, const std::vector<const NodeDesc*>& chain) {
        if (!v.ref.inTree) {
            // A reference out of the tree is checked by name alone; whether the object has the
            // wanted component is not tested here.
            if (!m_index.knows(v.ref.path))
                problem(v, "dangling reference '" + v.text + "': no object of that name in this file, a scene or a template");
            return;
        }
        if (v.kind != FieldKind::ComponentRef || v.ref.component) return; // "#Type" was checked by the parser
        bool ok = false;
        const NodeDesc* target = targetOf(v, chain, ok);
        if (!ok) {
            problem(v, "reference '" + v.text + "' does not lead to an object");
            return;
        }
        const TypeInfo& type = *v.type;
        // One component on the target whose type the field accepts is enough.
        for (auto& c : target->components)
            if (type.accepts && type.accepts(prototype(c.type))) return;
        std::string wanted = "component of the field's type";
        if (type.target)
            if (const ComponentType* t = m_reg.findByType(*type.target)) wanted = t->name;
        problem(v, "'" + v.ref.path + "' has no " + wanted);
    }

    void checkRules(const ComponentDesc& c) {
        const bool own = !c.type->rules.empty();
        const bool rows = std::any_of(c.type->fields.begin(), c.type->fields.end(),
                                      [](const FieldInfo& f) { return hasRowRules(*f.type); });
        // Skips creating a component when neither its type nor the structs in its fields have
        // rules.
        if (!own && !rows) return;
        // Rules look at a whole component, so a scratch one is created and given the file's
        // values; fields the file leaves out keep their defaults and are judged too. No resolver
        // is passed, as no objects exist for references to point at.
        std::unique_ptr<Component> comp = c.type->create();
        void* self = c.type->self ? c.type->self(comp.get()) : comp.get();
        for (auto& v : c.fields) FieldMemory::apply(v, *v.field->type, v.field->address(self), nullptr);
        std::vector<RuleReport::Failure> failures;
        RuleReport report;
        for (auto& rule : c.type->rules) rule(self, report);
        // A failure that names a field gets it appended to the component's path: "/components/0"
        // and "speed" give "/components/0/speed". One that names none is reported at the
        // component.
        for (auto& f : report.failures()) failures.push_back({f.field.empty() ? c.path : c.path + "/" + f.field, f.rule});
        // The rules of nested structs add to the same list, starting from the path of the field
        // that holds them.
        if (rows)
            for (auto& f : c.type->fields) FieldMemory::checkRules(*f.type, f.address(self), c.path + "/" + f.name, failures);
        for (auto& f : failures) m_out.push_back({c.file ? *c.file : m_template->file(), f.field, f.rule});
    }

    TemplateCache& m_cache;
    const ComponentRegistry& m_reg;
    const NameIndex& m_index;
    const std::map<FieldKind, std::set<std::string>>& m_assets;
    ContentProblems& m_out;
    const Template* m_template = nullptr;
    std::map<const ComponentType*, std::unique_ptr<Component>> m_prototypes;
};

} // namespace

ContentValidator::ContentValidator() {
    // Registered first, so a rule added later whose pattern matches the same file takes
    // precedence, and one added with the same pattern replaces the entry.
    addFileRule("sounds.json", mustBeJson);
    addFileRule("sprites.json", mustBeJson);
    addFileRule("anim/**", mustBeJson);
}

ContentValidator& ContentValidator::instance() {
    // Created on the first call, so code that registers rules during static initialization finds
    // it ready.
    static ContentValidator v;
    return v;
}

void ContentValidator::addFileRule(std::string pattern, FileRule rule) {
    for (auto& [p, r] : m_fileRules)
        if (p == pattern) {
            // Replaced in place: the rule keeps its old position, and with it its rank among other
            // patterns that match the same file.
            r = std::move(rule);
            return;
        }
    m_fileRules.emplace_back(std::move(pattern), std::move(rule));
}

void ContentValidator::addNameSource(FieldKind kind, NameSource source) {
    for (auto& [k, s] : m_nameSources)
        if (k == kind) {
            s = std::move(source);
            return;
        }
    m_nameSources.emplace_back(kind, std::move(source));
}

void ContentValidator::addTreeRule(std::string name, TreeRule rule) {
    for (auto& [n, r] : m_treeRules)
        if (n == name) {
            r = std::move(rule);
            return;
        }
    m_treeRules.emplace_back(std::move(name), std::move(rule));
}

// Matches the whole of s against the pattern p, with case counting. "*" stands for any run of
// characters within one folder, "**" for any run including slashes.
bool ContentValidator::matches(std::string_view p, std::string_view s) {
    if (p.empty()) return s.empty();
    if (p.substr(0, 2) == "**") {
        std::string_view rest = p.substr(2);
        if (!rest.empty() && rest.front() == '/' && matches(rest.substr(1), s)) return true;
        for (size_t i = 0; i <= s.size(); ++i)
            if (matches(rest, s.substr(i))) return true;
        return false;
    }
    if (p.front() == '*') {
        for (size_t i = 0; i <= s.size(); ++i) {
            if (matches(p.substr(1), s.substr(i))) return true;
            if (i < s.size() && s[i] == '/') break;
        }
        return false;
    }
    return !s.empty() && p.front() == s.front() && matches(p.substr(1), s.substr(1));
}

ContentProblems ContentValidator::validate(const std::string& contentDir) const {
    return validate(contentDir, ComponentRegistry::instance());
}

ContentProblems ContentValidator::validate(const std::string& contentDir, const ComponentRegistry& registry) const {
    ContentProblems out;
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        out.push_back({contentDir, "", "content folder not found"});
        return out;
    }
    std::vector<std::string> files;
    // Collects paths relative to the content folder with forward slashes on every platform, the
    // form the rule patterns and the "scenes/" test expect.
    for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
    // Directory order is unspecified, so sorting makes the files run in the same order each time.
    std::sort(files.begin(), files.end());

    TemplateCache cache(contentDir, &registry);
    std::vector<TemplatePtr> parsed;
    for (const std::string& rel : files) {
        // The last five characters are ".json": "Level/Level7.json" becomes the resource path
        // "Level/Level7".
        const std::string file = ResourcePath::fileFor(contentDir, rel.substr(0, rel.size() - 5));
        // One file too big for memory is that file's problem; the check goes on.
        try {
            const FileRule* rule = nullptr;
            // Searched from the back, so among several matching patterns the one registered last
            // is used.
            for (auto it = m_fileRules.rbegin(); it != m_fileRules.rend() && !rule; ++it)
                if (matches(it->first, rel)) rule = &it->second;
            if (rule) {
                ContentFile f{file, rel, {}};
                if (readText(file, f.text, out)) (*rule)(f, out);
                // A file with a rule is plain data and is never parsed as a template, even when
                // reading it failed.
                continue;
            }
            const std::string resource = rel.substr(0, rel.size() - 5);
            std::string why;
            if (resource.rfind("scenes/", 0) == 0) {
                // Drops the seven characters of "scenes/", so "scenes/Main" is loaded as the scene
                // "Main".
                const std::string name = resource.substr(7);
                if (!ResourcePath::isValidSceneName(name, &why)) {
                    out.push_back({file, "", "bad file name: " + why});
                    continue;
                }
                parsed.push_back(cache.getScene(name));
                continue;
            }
            if (!ResourcePath::isValid(resource, &why)) {
                out.push_back({file, "", "bad file name: " + why});
                continue;
            }
            std::string text;
            ContentProblems unread;  // the template parser reports them
            if (readText(file, text, unread)) {
                // Something that is JSON but no node is a data file nobody claimed.
                nlohmann::json j;
                ContentProblems ignored; // the template parser reports them
                // Any one of the four keys marks an object as a node. Text that is not JSON, or
                // JSON that is not an object, goes on to the template parser.
                if (JsonReader(file, ignored).parse(text, j) && j.is_object() && !j.contains("name") && !j.contains("prefab") &&
                    !j.contains("components") && !j.contains("children")) {
                    out.push_back({file, "", "not a scene (those live in scenes/), a template or a data file with a registered rule"});
                    continue;
                }
            }
            parsed.push_back(cache.get(resource));
        } catch (const std::bad_alloc&) {
            out.push_back({file, "", "out of memory while reading it"});
        }
    }

    NameIndex index;
    // Only templates without errors add names, so a reference to an object found solely in a
    // broken file is reported as dangling as well.
    for (auto& t : parsed) {
        out.insert(out.end(), t->problems().begin(), t->problems().end());
        if (t->ok())
            for (auto& r : t->roots()) index.add(r);
    }
    std::map<FieldKind, std::set<std::string>> assets;
    for (auto& [kind, source] : m_nameSources) {
        auto names = source(contentDir);
        // The entry is created even when a source returns no names; each non-empty name of that
        // kind is then reported as unknown.
        assets[kind].insert(names.begin(), names.end());
    }
    Checker checker(cache, registry, index, assets, out);
    for (auto& t : parsed)
        if (t->ok()) {
            checker.check(*t);
            for (auto& [name, rule] : m_treeRules) rule(*t, out);
        }

    // Sorting brings equal problems together for unique to remove. The same one can turn up
    // repeatedly, since a value that carries its own file is reported against that file from each
    // template it appears in.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

ContentProblems validateContent(const std::string& contentDir) { return ContentValidator::instance().validate(contentDir); }

} // namespace engine
