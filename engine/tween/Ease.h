#pragma once
#include "engine/core/EnumNames.h"
#include <string_view>

namespace engine {

// Easing curves by their usual names. Each maps normalised time 0..1 to
// progress; OutBack and InOutElastic overshoot. OutQuad is the default.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    OutQuad,
    OutCubic,
    OutBack,
    OutBounce,
    InOutElastic,
};

constexpr EnumName<Ease> kEaseNames[] = {
    {Ease::Linear, "Linear"},   {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},
    {Ease::OutQuad, "OutQuad"}, {Ease::OutCubic, "OutCubic"},   {Ease::OutBack, "OutBack"},
    {Ease::OutBounce, "OutBounce"}, {Ease::InOutElastic, "InOutElastic"},
};

constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of `ease` at normalised time t (t is clamped to 0..1).
float evaluateEase(Ease ease, float t);

const char* easeName(Ease ease);
// False when the name is not one of the curves above.
bool easeFromName(std::string_view name, Ease& out);

} // namespace engine
