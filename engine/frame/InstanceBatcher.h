#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/frame/MeshFactory.h"

namespace engine {

class MaterialLibrary;
class MeshRenderer;
class Transform;
class World;

// What the mesh shader reads per drawn shape, kept small: a software
// rasteriser fetches every attribute for every vertex. The model matrix is
// affine, so three rows of it say everything.
struct MeshInstance {
    Vec4 row0, row1, row2;
    uint32_t color;  // straight-alpha RGBA8, red in the low byte
    uint32_t params; // low byte: rim strength 0..255; second byte: 255 = unlit

    Mat4 model() const;
    Vec4 colorValue() const;
};
static_assert(sizeof(MeshInstance) == 56, "the instance layout is shared with the mesh shader");

uint32_t packRgba8(const Vec4& c);

// A blob shadow: a disc on the ground at (x, y, z) of this radius.
struct ShadowInstance {
    Vec4 positionRadius;
};

// Turns the world's enabled, visible mesh renderers into instance lists, one
// per generated mesh and pass (opaque, then see-through). Everything is kept
// between frames and only cleared, so a steady frame allocates nothing.
class InstanceBatcher {
public:
    struct Batch {
        MeshKey key;
        bool transparent = false;
        std::vector<MeshInstance> instances;
    };

    // What decides the detail of round shapes: the eye, and screen pixels
    // per world unit at one unit of distance (perspective) or anywhere
    // (orthographic).
    struct DetailView {
        Vec3 eye{0.0f};
        float pixelsPerUnit = 0; // 0: always full detail
        bool orthographic = false;
    };
    // Round shapes smaller than this on screen use their coarse mesh.
    static constexpr float kCoarseBelowPixels = 40.0f;

    InstanceBatcher();

    void build(World& world, const DetailView& view);
    void build(World& world); // every round shape at full detail
    // Batches with instances, opaque ones first.
    const std::vector<const Batch*>& batches() const { return m_active; }
    const std::vector<ShadowInstance>& shadows() const { return m_shadows; }
    size_t instanceCount() const { return m_instanceCount; }
    float groundHeight = 0.0f; // where blob shadows lie

private:
    void add(const MeshRenderer& r, const MaterialLibrary* lib, const DetailView& view);

    std::array<Batch, MeshFactory::kSlotCount * 2> m_batches;
    std::vector<const Batch*> m_active;
    std::vector<ShadowInstance> m_shadows;
    size_t m_instanceCount = 0;
    const Transform* m_lastParent = nullptr;
    Mat4 m_lastParentMatrix{1.0f};
};

} // namespace engine
