/*
 * Hands out parsed content files and parses those it does not hold yet. The public lookups start
 * with an empty stack of files being parsed; the private get() passes that stack to the parser,
 * which comes back to get() for each prefab. The mutex guards the folder and the map.
 */
#include "engine/content/TemplateCache.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/TemplateParser.h"

namespace engine {

TemplateCache::TemplateCache(std::string contentDir, const ComponentRegistry* registry)
    : m_dir(std::move(contentDir)), m_registry(registry ? registry : &ComponentRegistry::instance()) {}

void TemplateCache::setContentDir(std::string dir) {
    std::lock_guard lock(m_mutex);
    // Setting the same folder again keeps the cache.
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
    // The same path read as a scene and as a template gives two entries, "scene:a/b" and "a/b".
    std::string key = (scene ? "scene:" : "") + std::string(resourcePath);
    std::string dir;
    {
        std::lock_guard lock(m_mutex);
        if (auto it = m_templates.find(key); it != m_templates.end()) return it->second;
        dir = m_dir;
    }
    std::string why;
    if (!ResourcePath::isValid(resourcePath, &why))
        return TemplateParser::failed("", std::string(resourcePath), scene, why, true);
    const std::string path(resourcePath);
    TemplateParser parser(*this, stack);
    // Runs without the lock: the parser calls get() again for prefabs, and a std::mutex locked
    // twice by one thread would deadlock.
    TemplatePtr t = parser.parseFile(path, ResourcePath::fileFor(dir, path), scene);
    std::lock_guard lock(m_mutex);
    if (dir != m_dir) return t; // the folder changed meanwhile: keep it out of the new cache
    // Another thread may have parsed the same file meanwhile; keep one.
    return m_templates.emplace(std::move(key), t).first->second;
}

TemplatePtr TemplateCache::parseText(std::string_view text, const std::string& label, bool scene) {
    std::vector<std::string> stack;
    TemplateParser parser(*this, stack);
    return parser.parseText(text, label, "", scene);
}

void TemplateCache::clear() {
    std::lock_guard lock(m_mutex);
    m_templates.clear();
}

size_t TemplateCache::size() const {
    std::lock_guard lock(m_mutex);
    return m_templates.size();
}

} // namespace engine
