/*
 * Moves the world from one scene to the next: at once, at the next frame boundary, or after a
 * parse on a worker thread. All three ways end in switchTo, which turns away a template with
 * problems before it unloads anything. Background loads wait in m_ops, where endFrame takes them
 * from Parsing to Parsed to Switching, or to Failed when the file has problems. The callback it
 * queues then sets Done or Failed.
 */
#include "engine/content/SceneManager.h"

#include "engine/core/Background.h"

#include <chrono>

#include "engine/content/Content.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/TemplateCache.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : m_world(world) {}

SceneManager::~SceneManager() {
    // No worker may outlive the manager that polls it.
    for (auto& op : m_ops)
        if (op->m_parse.valid()) op->m_parse.wait();
}

const std::string& SceneManager::activeSceneName() const { return m_world.sceneName(); }

bool SceneManager::switchTo(const std::string& name, const TemplatePtr& scene) {
    // This test must come before unloadScene: once the old objects are gone, there is nothing to
    // stay with when the new scene turns out broken.
    if (!scene->ok()) {
        for (auto& p : scene->problems()) Log::error(p.text());
        Log::error("scene '" + name + "' not loaded; '" + m_world.sceneName() + "' stays");
        return false;
    }
    m_world.unloadScene();
    Content& content = m_world.system<Content>();
    content.buildScene(*scene);
    content.cache()->keep(scene); // the new scene's files stay cached while it is current
    m_world.setSceneName(name);
    return true;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    std::string why;
    if (!ResourcePath::isValidSceneName(name, &why)) {
        Log::error("loadScene: " + why);
        return false;
    }
    return switchTo(std::string(name), m_world.system<Content>().tryLoadScene(name));
}

bool SceneManager::loadScene(std::string_view name) {
    std::string why;
    if (!ResourcePath::isValidSceneName(name, &why)) {
        Log::error("loadScene: " + why);
        return false;
    }
    m_requested = std::string(name);
    if (m_switchScheduled) return true;
    m_switchScheduled = true;
    // One callback serves all requests of a frame, since it reads m_requested when it runs:
    // loadScene("A") and then loadScene("B") builds only B. The flag is cleared before the switch,
    // so a loadScene made while the new scene is built schedules a callback of its own.
    m_world.atFrameBoundary([this] {
        m_switchScheduled = false;
        const std::string scene = std::move(m_requested);
        switchTo(scene, m_world.system<Content>().tryLoadScene(scene));
    });
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name));
    std::string why;
    if (!ResourcePath::isValidSceneName(name, &why)) {
        Log::error("loadSceneAsync: " + why);
        op->m_state = SceneLoadOperation::State::Failed;
        return op;
    }
    // Parsing only: the worker reads the file and the registry, never the world.
    op->m_parse = runInBackground([cache = m_world.system<Content>().cache(), n = std::string(name)] { return cache->getScene(n); });
    m_ops.push_back(op);
    return op;
}

void SceneManager::endFrame() {
    using State = SceneLoadOperation::State;
    for (auto& op : m_ops) {
        // Simulated runs must not depend on how fast the worker is: once the
        // switch is allowed they wait for the parse, so it lands on the same frame.
        if (op->m_state == State::Parsing && m_waitForParsing && op->allowSceneActivation) op->m_parse.wait();
        // The zero wait only polls. get() empties the future, so both branches below must leave
        // Parsing, or the next endFrame would wait on an invalid one.
        if (op->m_state == State::Parsing && op->m_parse.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            op->m_template = op->m_parse.get();
            if (op->m_template->ok()) {
                op->m_state = State::Parsed;
            } else {
                switchTo(op->m_sceneName, op->m_template); // reports, switches nothing
                op->m_state = State::Failed;
            }
        }
        if (op->m_state == State::Parsed && op->allowSceneActivation) {
            // Leaving Parsed here keeps the switch from being queued twice. The list drops the
            // operation further down, so the callback holds its own shared pointer to it.
            op->m_state = State::Switching;
            m_world.atFrameBoundary([this, op] {
                op->m_state = switchTo(op->m_sceneName, op->m_template) ? State::Done : State::Failed;
                op->m_template.reset();
            });
        }
    }
    std::erase_if(m_ops, [](const std::shared_ptr<SceneLoadOperation>& op) {
        return op->m_state != State::Parsing && op->m_state != State::Parsed;
    });
}

} // namespace engine
