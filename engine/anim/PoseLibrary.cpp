#include "engine/anim/PoseLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

constexpr uint32_t bit(PartSlot s) { return 1u << static_cast<uint32_t>(s); }
constexpr uint32_t kLimbs = bit(PartSlot::Body) | bit(PartSlot::Head) | bit(PartSlot::ArmL) | bit(PartSlot::ArmR) |
                            bit(PartSlot::LegL) | bit(PartSlot::LegR);
constexpr uint32_t kProps =
    bit(PartSlot::Part) | bit(PartSlot::Lid) | bit(PartSlot::Door) | bit(PartSlot::PartL) | bit(PartSlot::PartR);


PartOffset& at(PoseOffsets& o, PartSlot s) { return o[static_cast<size_t>(s)]; }

void clearMask(PoseOffsets& o, uint32_t mask) {
    for (int k = 0; k < kPartSlotCount; ++k)
        if (mask & (1u << k)) o[k] = PartOffset{};
}

// Legs and arms swinging against each other, a bob and a forward lean.
void run(float phase, float a, PoseOffsets& o) {
    const float s = std::sin(kTwoPi * phase);
    at(o, PartSlot::LegL).rotate.x = 35 * a * s;
    at(o, PartSlot::LegR).rotate.x = -35 * a * s;
    at(o, PartSlot::ArmL).rotate.x = -30 * a * s;
    at(o, PartSlot::ArmR).rotate.x = 30 * a * s;
    at(o, PartSlot::Body).move.y = 0.06f * a * std::fabs(s);
    at(o, PartSlot::Body).rotate.x = 8 * a;
    at(o, PartSlot::Head).rotate.x = -4 * a;
}
} // namespace

const char* PoseLibrary::partName(PartSlot slot) { return enumName(kPartSlotNames, slot); }

const char* PoseLibrary::poseName(PoseKind kind) {
    const char* name = enumName(kPoseKindNames, kind);
    return *name ? name : "rest";
}

bool PoseLibrary::poseFromName(std::string_view name, PoseKind& out) { return enumFromName(kPoseKindNames, name, out); }

uint32_t PoseLibrary::partMask(PoseKind kind) {
    switch (kind) {
    case PoseKind::Rest: return kLimbs | kProps;
    case PoseKind::Shoot: return kLimbs | bit(PartSlot::Gun);
    case PoseKind::Dance: return kLimbs | bit(PartSlot::Hat);
    case PoseKind::OneShot: return kProps;
    default: return kLimbs;
    }
}

void PoseLibrary::evaluate(PoseKind kind, float phase, const PoseParams& params, const Vec3& oneShotRotate,
                           const Vec3& oneShotMove, PoseOffsets& o) {
    clearMask(o, partMask(kind));
    const float a = params.amplitude;
    const float s = std::sin(kTwoPi * phase);
    switch (kind) {
    case PoseKind::Rest: break;
    case PoseKind::Idle:
        // Breathing: a slow rise of the chest and a little sway of the arms.
        at(o, PartSlot::Body).move.y = 0.02f * a * s;
        at(o, PartSlot::Body).rotate.x = 1.5f * a * s;
        at(o, PartSlot::ArmL).rotate.z = -3 * a * s;
        at(o, PartSlot::ArmR).rotate.z = 3 * a * s;
        at(o, PartSlot::Head).rotate.x = 2 * a * std::sin(kTwoPi * phase + 1.0f);
        break;
    case PoseKind::Run: run(phase, a, o); break;
    case PoseKind::LeanLeft:
    case PoseKind::LeanRight: {
        run(phase, a, o);
        const float side = kind == PoseKind::LeanLeft ? 1.0f : -1.0f; // +z tips the top towards -x
        at(o, PartSlot::Body).rotate.z = 15 * a * side;
        at(o, PartSlot::Head).rotate.z = -5 * a * side;
        break;
    }
    case PoseKind::Jump: {
        // Knees up and arms out over the arc; the height itself is the mover's.
        const float k = std::sin(kPi * std::clamp(phase, 0.0f, 1.0f));
        at(o, PartSlot::LegL).rotate.x = -50 * a * k;
        at(o, PartSlot::LegR).rotate.x = -40 * a * k;
        at(o, PartSlot::ArmL).rotate.z = -60 * a * k;
        at(o, PartSlot::ArmR).rotate.z = 60 * a * k;
        at(o, PartSlot::Body).rotate.x = 10 * a * k;
        break;
    }
    case PoseKind::Shoot: {
        // Arms forward on the gun; a recoil kick peaks at 0.1 of each cycle,
        // where the shooting state's event fires the shot.
        const float r = phase < 0.1f ? phase / 0.1f : std::exp(-(phase - 0.1f) * 10.0f);
        at(o, PartSlot::ArmR).rotate.x = (-85 - 8 * r) * a;
        at(o, PartSlot::ArmL).rotate.x = -80 * a;
        at(o, PartSlot::ArmL).rotate.y = 20 * a;
        at(o, PartSlot::Gun).move.z = -0.08f * a * r;
        at(o, PartSlot::Body).rotate.x = -3 * a * r;
        break;
    }
    case PoseKind::Die: {
        // Falls backwards and stays down (a non-looping state holds phase 1).
        const float u = 1.0f - std::clamp(phase, 0.0f, 1.0f);
        const float e = 1.0f - u * u;
        at(o, PartSlot::Body).rotate.x = -90 * a * e;
        at(o, PartSlot::ArmL).rotate.z = -70 * a * e;
        at(o, PartSlot::ArmR).rotate.z = 70 * a * e;
        at(o, PartSlot::Head).rotate.x = -20 * a * e;
        at(o, PartSlot::LegL).rotate.x = 20 * a * e;
        at(o, PartSlot::LegR).rotate.x = 15 * a * e;
        break;
    }
    case PoseKind::Dance: {
        const float b = std::sin(2 * kTwoPi * phase); // two beats per cycle
        at(o, PartSlot::ArmL).rotate.z = -(140 + 20 * b) * a;
        at(o, PartSlot::ArmR).rotate.z = (140 - 20 * b) * a;
        at(o, PartSlot::Body).rotate.y = 25 * a * s;
        at(o, PartSlot::Body).rotate.z = 6 * a * s;
        at(o, PartSlot::Body).move.y = 0.08f * a * std::fabs(b);
        at(o, PartSlot::LegL).rotate.x = 20 * a * std::max(0.0f, b);
        at(o, PartSlot::LegR).rotate.x = 20 * a * std::max(0.0f, -b);
        at(o, PartSlot::Head).rotate.z = 10 * a * s;
        at(o, PartSlot::Hat).rotate.z = 8 * a * b;
        break;
    }
    case PoseKind::Cheer:
        at(o, PartSlot::ArmL).rotate.z = (-160 + 10 * s) * a;
        at(o, PartSlot::ArmR).rotate.z = (160 + 10 * s) * a;
        at(o, PartSlot::Body).move.y = 0.15f * a * std::fabs(s);
        at(o, PartSlot::Head).rotate.x = -10 * a;
        break;
    case PoseKind::OneShot: {
        const float t = std::clamp(phase, 0.0f, 1.0f);
        float k;
        if (params.back) {
            k = std::sin(kPi * t);
        } else {
            const float u = 1.0f - t;
            k = 1.0f - u * u * u;
        }
        k *= a;
        const Vec3 rot = (params.hasRotate ? params.rotate : oneShotRotate) * k;
        const Vec3 mov = (params.hasMove ? params.move : oneShotMove) * k;
        for (PartSlot p : {PartSlot::Part, PartSlot::Lid, PartSlot::Door, PartSlot::PartL}) at(o, p) = {rot, mov};
        // The mirror image across the x = 0 plane.
        at(o, PartSlot::PartR) = {Vec3(rot.x, -rot.y, -rot.z), Vec3(-mov.x, mov.y, mov.z)};
        break;
    }
    }
}

Quat PoseLibrary::eulerToQuat(const Vec3& d) {
    // Ry * Rx * Rz from half angles.
    // Most parts swing about one axis: a zero angle has cosine 1 and sine
    // itself (sign included), so skipping its sine and cosine changes no bit.
    const Vec3 h = d * (kDeg2Rad * 0.5f);
    const float cx = h.x == 0.0f ? 1.0f : std::cos(h.x), sx = h.x == 0.0f ? h.x : std::sin(h.x);
    const float cy = h.y == 0.0f ? 1.0f : std::cos(h.y), sy = h.y == 0.0f ? h.y : std::sin(h.y);
    const float cz = h.z == 0.0f ? 1.0f : std::cos(h.z), sz = h.z == 0.0f ? h.z : std::sin(h.z);
    return Quat(cx * cy * cz + sx * sy * sz, // w
                sx * cy * cz + cx * sy * sz, // x
                cx * sy * cz - sx * cy * sz, // y
                cx * cy * sz - sx * sy * cz); // z
}

} // namespace engine
