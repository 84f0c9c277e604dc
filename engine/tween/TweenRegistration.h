#pragma once
// Header-only so the tween library itself needs no content module.
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// Enumerations that components may expose as fields (an ease chosen in a
// scene, a loop type).
inline void registerTweenComponents(ComponentRegistry& r) {
    r.addEnum<Ease>("Ease", {{"Linear", int(Ease::Linear)},
                             {"InSine", int(Ease::InSine)},
                             {"OutSine", int(Ease::OutSine)},
                             {"OutQuad", int(Ease::OutQuad)},
                             {"OutCubic", int(Ease::OutCubic)},
                             {"OutBack", int(Ease::OutBack)},
                             {"OutBounce", int(Ease::OutBounce)},
                             {"InOutElastic", int(Ease::InOutElastic)}});
    r.addEnum<LoopType>("LoopType", {{"Restart", int(LoopType::Restart)}, {"Yoyo", int(LoopType::Yoyo)}});
    r.addEnum<RotateMode>("RotateMode",
                          {{"Fast", int(RotateMode::Fast)}, {"FastBeyond360", int(RotateMode::FastBeyond360)}});
}

} // namespace engine
