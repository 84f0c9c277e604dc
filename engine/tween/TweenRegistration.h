#pragma once
// Header-only so the tween library itself needs no content module.
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// Enumerations that components may expose as fields (an ease chosen in a
// scene, a loop type).
inline void registerTweenComponents(ComponentRegistry& r) {
    r.addEnum("Ease", kEaseNames);
    r.addEnum("LoopType", kLoopTypeNames);
    r.addEnum("RotateMode", kRotateModeNames);
}

} // namespace engine
