#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/Template.h"
#include "engine/core/Subsystem.h"

namespace engine {

class World;

// Scenes by name from content/scenes/<Name>.json. A switch unloads the
// active scene (objects kept with World::dontDestroyOnLoad survive) and
// builds the new one, always at a frame boundary so no frame sees half of
// each. A scene that is missing or broken is reported with file and JSON
// path, and the current scene stays. Reached as world.system<SceneManager>().
class SceneManager : public Subsystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // The application's start scene, loaded by startFirstScene().
    void setFirstScene(std::string name) { m_firstScene = std::move(name); }
    const std::string& firstScene() const { return m_firstScene; }
    const std::string& activeSceneName() const;

    // Switches at the end of the current frame (the last request of a frame
    // wins). False when the name cannot name a scene.
    bool loadScene(std::string_view name);
    // Parses on a worker thread; the switch happens at the first frame
    // boundary after parsing ends while allowSceneActivation is set.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(std::string_view name);
    // Switches at once; for start-up and tools, never from inside a frame.
    bool loadSceneNow(std::string_view name);
    bool startFirstScene() { return loadSceneNow(m_firstScene); }

    // Headless runs: an allowed switch waits for its parse instead of polling,
    // so the frame of the switch does not depend on the machine's speed.
    void setWaitForParsing(bool wait) { m_waitForParsing = wait; }

    // Loads in flight (not yet switched or failed).
    size_t pendingLoads() const { return m_ops.size(); }

    void endFrame() override;

private:
    bool switchTo(const std::string& name, const TemplatePtr& scene);

    World& m_world;
    std::string m_firstScene = "Start";
    std::string m_requested;
    bool m_switchScheduled = false;
    bool m_waitForParsing = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> m_ops;
};

} // namespace engine
