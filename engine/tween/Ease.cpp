/*
 * Turns normalised time into progress with a stateless formula per curve, and maps curves to names
 * and back through kEaseNames.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kBackC1 = 1.70158f;
constexpr float kBackC3 = kBackC1 + 1.0f;
constexpr float kElasticC5 = (2.0f * 3.14159265358979323846f) / 4.5f;

// Four parabolas that meet at 1: n1 is d1 squared, so at t = 1 / 2.75 the first gives 1, and the
// second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1 as well.
float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

} // namespace

float evaluateEase(Ease ease, float t) {
    // The ends are returned exactly; the elastic formula alone would leave a small remainder
    // there.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + kBackC3 * u * u * u + kBackC1 * u * u;
    }
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutElastic:
        // Both halves give 0.5 at t = 0.5, where the sine is -1, so progress does not jump between
        // them.
        if (t < 0.5f) return -(std::exp2(20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticC5)) / 2.0f;
        return (std::exp2(-20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticC5)) / 2.0f + 1.0f;
    }
    return t;
}

const char* easeName(Ease ease) {
    const char* name = enumName(kEaseNames, ease);
    return *name ? name : "Linear";
}

bool easeFromName(std::string_view name, Ease& out) { return enumFromName(kEaseNames, name, out); }

} // namespace engine
