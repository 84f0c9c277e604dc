/*
 * Looks up parsed templates by key and parses a file when no entry exists, with one mutex guarding
 * the folder, the entries, the clock and the kept set. Parsing runs with the mutex released, as
 * prefabs named in a file come back through get() themselves. The clock moves only through
 * advance(); entries are stamped with it, and trim() drops those stamped too long ago unless
 * keep() put their keys in the kept set.
 */
#include "engine/content/TemplateCache.h"

#include <unordered_set>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/TemplateParser.h"

namespace engine {

TemplateCache::TemplateCache(std::string contentDir, const ComponentRegistry* registry)
    : m_dir(std::move(contentDir)), m_registry(registry ? registry : &ComponentRegistry::instance()) {}

void TemplateCache::setContentDir(std::string dir) {
    std::lock_guard lock(m_mutex);
    if (dir == m_dir) return;
    m_dir = std::move(dir);
    m_templates.clear();
}

std::string TemplateCache::contentDir() const {
    std::lock_guard lock(m_mutex);
    return m_dir;
}

TemplatePtr TemplateCache::get(std::string_view resourcePath) {
    std::vector<std::string> stack;
    return get(resourcePath, false, stack);
}

TemplatePtr TemplateCache::getScene(std::string_view sceneName) {
    std::string why;
    if (!ResourcePath::isValidSceneName(sceneName, &why))
        return TemplateParser::failed("", "", true, why, true);
    std::vector<std::string> stack;
    return get(ResourcePath::sceneResource(sceneName), true, stack);
}

TemplatePtr TemplateCache::get(std::string_view resourcePath, bool scene, std::vector<std::string>& stack) {
    // One file read as a scene and as a template gives different trees, so scenes get keys of
    // their own: "scene:scenes/Start" beside "scenes/Start".
    std::string key = (scene ? "scene:" : "") + std::string(resourcePath);
    std::string dir;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_templates.find(key); it != m_templates.end()) {
            it->second.lastUse = m_now;
            return it->second.t;
        }
        dir = m_dir;
    }
    std::string why;
    if (!ResourcePath::isValid(resourcePath, &why))
        return TemplateParser::failed("", std::string(resourcePath), scene, why, true);
    const std::string path(resourcePath);
    TemplateParser parser(*this, stack);
    TemplatePtr t = parser.parseFile(path, ResourcePath::fileFor(dir, path), scene);
    std::lock_guard lock(m_mutex);
    if (dir != m_dir) return t; // the folder changed meanwhile: keep it out of the new cache
    // Another thread may have parsed the same file meanwhile; keep one.
    auto [it, added] = m_templates.emplace(std::move(key), Entry{t, m_now});
    // emplace leaves an entry that is already there alone, so the stamp is set for both cases, and
    // two threads that parsed the same file both return the template stored first.
    it->second.lastUse = m_now;
    return it->second.t;
}

TemplatePtr TemplateCache::parseText(std::string_view text, const std::string& label, bool scene) {
    std::vector<std::string> stack;
    TemplateParser parser(*this, stack);
    return parser.parseText(text, label, "", scene);
}

void TemplateCache::clear() {
    std::lock_guard lock(m_mutex);
    m_templates.clear();
    m_kept.reset();
    m_keptKeys.clear();
}

void TemplateCache::advance(double seconds) {
    std::lock_guard lock(m_mutex);
    m_now += seconds;
}

double TemplateCache::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void TemplateCache::keep(TemplatePtr scene) {
    std::lock_guard lock(m_mutex);
    m_kept = std::move(scene);
    // The closure is taken now, while the scene's prefabs are all cached,
    // so trimming later allocates nothing.
    m_keptKeys.clear();
    if (!m_kept) return;
    // Walks the prefabs with a work list: a scene using Level/A, which uses Level/B, keeps three
    // keys. insert() tells whether a name is new, so one used twice is followed once. The raw
    // pointers hold because the entries own the templates and the mutex stays locked throughout.
    std::vector<const Template*> todo{m_kept.get()};
    m_keptKeys.insert((m_kept->isScene() ? "scene:" : "") + m_kept->resourcePath());
    while (!todo.empty()) {
        const Template* t = todo.back();
        todo.pop_back();
        for (const std::string& p : t->prefabs()) {
            if (!m_keptKeys.insert(p).second) continue;
            if (auto it = m_templates.find(p); it != m_templates.end()) todo.push_back(it->second.t.get());
        }
    }
}

bool TemplateCache::contains(std::string_view resourcePath) const {
    std::lock_guard lock(m_mutex);
    return m_templates.count(std::string(resourcePath)) != 0;
}

size_t TemplateCache::trim(double unusedFor) {
    std::lock_guard lock(m_mutex);
    size_t dropped = 0;
    for (auto it = m_templates.begin(); it != m_templates.end();) {
        // Strictly longer: at clock 100, trim(60) keeps a file last used at 40 and drops one last
        // used at 39. Erasing gives up only the cache's own pointer; templates held elsewhere live
        // on.
        if (m_now - it->second.lastUse > unusedFor && !m_keptKeys.count(it->first)) {
            it = m_templates.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

size_t TemplateCache::size() const {
    std::lock_guard lock(m_mutex);
    return m_templates.size();
}

} // namespace engine
