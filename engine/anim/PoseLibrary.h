#pragma once
#include "engine/core/EnumNames.h"
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Named child parts that poses move. Characters: Body, Head, arms, legs,
// Gun, Hat. Props: Part, Lid, Door, and PartL / PartR for mirrored pairs
// (two swatter arms, a pair of jaws).
enum class PartSlot : uint8_t { Body, Head, ArmL, ArmR, LegL, LegR, Gun, Hat, Part, Lid, Door, PartL, PartR, Count };
// The parts' object names, which the poses move.
constexpr EnumName<PartSlot> kPartSlotNames[] = {
    {PartSlot::Body, "Body"}, {PartSlot::Head, "Head"}, {PartSlot::ArmL, "ArmL"},  {PartSlot::ArmR, "ArmR"},
    {PartSlot::LegL, "LegL"}, {PartSlot::LegR, "LegR"}, {PartSlot::Gun, "Gun"},    {PartSlot::Hat, "Hat"},
    {PartSlot::Part, "Part"}, {PartSlot::Lid, "Lid"},   {PartSlot::Door, "Door"},  {PartSlot::PartL, "PartL"},
    {PartSlot::PartR, "PartR"},
};
constexpr int kPartSlotCount = static_cast<int>(std::size(kPartSlotNames));
static_assert(kPartSlotCount == static_cast<int>(PartSlot::Count) && enumIsDense(kPartSlotNames));

enum class PoseKind : uint8_t { Rest, Idle, Run, LeanLeft, LeanRight, Jump, Shoot, Die, Dance, Cheer, OneShot };
constexpr EnumName<PoseKind> kPoseKindNames[] = {
    {PoseKind::Rest, "rest"},          {PoseKind::Idle, "idle"},   {PoseKind::Run, "run"},
    {PoseKind::LeanLeft, "leanLeft"},  {PoseKind::LeanRight, "leanRight"}, {PoseKind::Jump, "jump"},
    {PoseKind::Shoot, "shoot"},        {PoseKind::Die, "die"},     {PoseKind::Dance, "dance"},
    {PoseKind::Cheer, "cheer"},        {PoseKind::OneShot, "oneShot"},
};

// Per-state settings of a pose. A one-shot without its own rotate / move
// takes them from the animator, so one controller serves many props.
struct PoseParams {
    float amplitude = 1.0f;
    Vec3 rotate{0.0f}; // one-shot: Euler degrees at full swing
    Vec3 move{0.0f};   // one-shot: local offset at full swing
    bool hasRotate = false;
    bool hasMove = false;
    bool back = false; // one-shot: out and back again instead of out and hold
};

// Offset of one part from its rest pose.
struct PartOffset {
    Vec3 rotate{0.0f}; // Euler degrees
    Vec3 move{0.0f};
};
using PoseOffsets = std::array<PartOffset, kPartSlotCount>;

class PoseLibrary {
public:
    static const char* partName(PartSlot slot);
    static const char* poseName(PoseKind kind);
    static bool poseFromName(std::string_view name, PoseKind& out);

    // Bit per PartSlot of the parts a pose moves; other parts are left alone.
    static uint32_t partMask(PoseKind kind);

    // Offsets of the pose at `phase` (0..1 of one cycle). Only the slots of
    // partMask(kind) are written.
    static void evaluate(PoseKind kind, float phase, const PoseParams& params, const Vec3& oneShotRotate,
                         const Vec3& oneShotMove, PoseOffsets& out);

    // Same rotation as quatFromEuler, in closed form (poses run per part per frame).
    static Quat eulerToQuat(const Vec3& degrees);
};

} // namespace engine
