/*
 * Turns the load state into fixed progress steps; nothing here measures how far a parse has got.
 */
#include "engine/content/SceneLoadOperation.h"

namespace engine {

float SceneLoadOperation::progress() const {
    switch (m_state) {
    case State::Parsing: return 0.0f;
    case State::Parsed:
    case State::Switching: return 0.9f;
    case State::Done:
    case State::Failed: return 1.0f;
    }
    return 0.0f;
}

} // namespace engine
