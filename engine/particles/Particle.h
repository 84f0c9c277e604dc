#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Math.h"

namespace engine {

// One live particle as the renderer draws it: a camera-facing quad of
// `size` world units at `position`, tinted `color`.
struct Particle {
    Vec3 position{0.0f};
    float size = 0.0f;
    Color color;
};

} // namespace engine
