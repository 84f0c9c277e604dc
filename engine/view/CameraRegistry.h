#pragma once
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Camera;
class World;

// The cameras that are enabled on active objects, in the order they were
// enabled; kept by the cameras' onEnable/onDisable so finding the main camera
// walks no scene.
class CameraRegistry : public Subsystem {
public:
    explicit CameraRegistry(World&) { m_cameras.reserve(8); }

    void add(Camera& c);
    void remove(Camera& c);
    const std::vector<Camera*>& cameras() const { return m_cameras; }

private:
    std::vector<Camera*> m_cameras;
};

} // namespace engine
