#pragma once
#include <cstdint>

#include "engine/frame/MeshData.h"
#include "engine/view/MeshRenderer.h"

namespace engine {

// Which generated mesh draws a shape, and the scale that stretches it to a
// renderer's size. Capsules and tori keep their proportions in the mesh (a
// stretched sphere cap looks wrong), so their key carries the quantised
// proportion; every other shape is one unit mesh scaled.
// Round shapes also come in a coarser version for when they are small on
// screen (a far crowd is most of a frame's triangles).
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    int16_t proportion = 0; // capsule: height / diameter in quarters; torus: tube / outer in twentieths
    uint8_t detail = 0;     // 0 full, 1 coarse (boxes and planes have one)
    bool operator==(const MeshKey&) const = default;
};

// Unit meshes (fitting a 1 x 1 x 1 box centred on the origin, the torus and
// capsule as their key says). Low-poly on purpose: eight segments around, so
// a character of eight parts stays under 300 triangles.
class MeshFactory {
public:
    static constexpr int kSegments = 8;
    static constexpr int kCoarseSegments = 6;

    static MeshData box();
    static MeshData sphere(int segments = kSegments, int rings = 5);
    // Radius 0.5; height (end to end) `height` >= 1.
    static MeshData capsule(float height, int segments = kSegments, int capRings = 2);
    static MeshData cylinder(int segments = kSegments);
    static MeshData cone(int segments = kSegments);
    // Outer radius 0.5, tube radius `tube` (< 0.5), lying in the xz plane.
    static MeshData torus(float tube, int segments = 10, int sides = 6);
    static MeshData plane();
    // Flat disc of radius 0.5 in the xz plane, facing up (blob shadows).
    static MeshData disc(int segments = 16);
    // Square of side 1 in the xy plane, facing +z (particles).
    static MeshData quad();

    static MeshData build(const MeshKey& key);
    // The mesh and scale that draw `shape` at `size`.
    static MeshKey keyFor(MeshShape shape, const Vec3& size, Vec3& scale);
    // Whether a shape has a coarse version.
    static bool hasCoarse(MeshShape shape) { return shape != MeshShape::Box && shape != MeshShape::Plane; }
    // Dense ids for every key keyFor can give (capsules and tori have one
    // per proportion), coarse versions after the full ones.
    static int slotOf(const MeshKey& key);
    static constexpr int kCapsuleSlots = 32; // heights 1..8.75 diameters in quarters
    static constexpr int kTorusSlots = 10;   // tube ratios 0.05..0.5
    static constexpr int kDetailSlots = 5 + kCapsuleSlots + kTorusSlots;
    static constexpr int kSlotCount = 2 * kDetailSlots;
};

} // namespace engine
