/*
 * Keeps cameras in insertion order; adding one twice or removing an absent one changes nothing.
 */
#include "engine/view/CameraRegistry.h"

#include <algorithm>

namespace engine {

void CameraRegistry::add(Camera& c) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &c) == m_cameras.end()) m_cameras.push_back(&c);
}

void CameraRegistry::remove(Camera& c) { std::erase(m_cameras, &c); }

} // namespace engine
