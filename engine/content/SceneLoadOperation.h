#pragma once
#include <future>
#include <string>

#include "engine/content/Template.h"

namespace engine {

// A scene being loaded in the background (SceneManager::loadSceneAsync).
// The file is parsed on a worker thread; the switch itself happens on the
// main thread at a frame boundary, once parsed and allowed. Read and set
// it from the main thread only.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

    const std::string& sceneName() const { return m_sceneName; }
    // 0 while parsing, 0.9 once parsed and held back, 1 when switched (or failed).
    float progress() const;
    // The scene switched, or the load failed and the current scene stayed.
    bool isDone() const { return m_state == State::Done || m_state == State::Failed; }
    bool failed() const { return m_state == State::Failed; }

    // While false, a parsed scene waits and nothing switches; set it to
    // switch at the next frame boundary.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    enum class State { Parsing, Parsed, Switching, Done, Failed };
    std::string m_sceneName;
    std::future<TemplatePtr> m_parse;
    TemplatePtr m_template;
    State m_state = State::Parsing;
};

} // namespace engine
