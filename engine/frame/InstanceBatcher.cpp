/*
 * Sorts mesh renderers into one instance list per mesh slot, with opaque slots in the first half
 * of the batch array and see-through ones in the second. build() empties the previous lists,
 * passes the registry's renderers to add(), then gathers the batches that got instances. add()
 * settles colour, matrix, mesh and detail before it appends the instance and perhaps a shadow. The
 * gathered pointers lead into the batcher's own array, so they describe a frame only until the
 * next build().
 */
#include "engine/frame/InstanceBatcher.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/view/MaterialLibrary.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/MeshRendererRegistry.h"

namespace engine {

uint32_t packRgba8(const Vec4& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

Mat4 MeshInstance::model() const {
    Mat4 m(1.0f);
    // The dropped fourth row is 0 0 0 1, hence the 1 in the last column only.
    for (int c = 0; c < 4; ++c) m[c] = Vec4(row0[c], row1[c], row2[c], c == 3 ? 1.0f : 0.0f);
    return m;
}

Vec4 MeshInstance::colorValue() const {
    return Vec4(static_cast<float>(color & 255u), static_cast<float>((color >> 8) & 255u),
                static_cast<float>((color >> 16) & 255u), static_cast<float>(color >> 24)) / 255.0f;
}

InstanceBatcher::InstanceBatcher() {
    for (size_t i = 0; i < m_batches.size(); ++i) m_batches[i].transparent = i >= MeshFactory::kSlotCount;
    m_active.reserve(m_batches.size());
    m_shadows.reserve(1024);
}

void InstanceBatcher::build(World& world) { build(world, DetailView{}); }

void InstanceBatcher::build(World& world, const DetailView& view) {
    for (auto& b : m_batches) b.instances.clear();
    m_shadows.clear();
    m_active.clear();
    m_instanceCount = 0;
    // The parent may have moved since the last build, so its remembered matrix must not be reused.
    m_lastParent = nullptr;
    const MaterialLibrary* lib = world.findSystem<MaterialLibrary>();
    if (const auto* reg = world.findSystem<MeshRendererRegistry>())
        for (const MeshRenderer* r : reg->items()) add(*r, lib, view);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t s = 0; s < MeshFactory::kSlotCount; ++s) {
            const Batch& b = m_batches[pass * MeshFactory::kSlotCount + s];
            if (!b.instances.empty()) m_active.push_back(&b);
        }
}

void InstanceBatcher::add(const MeshRenderer& r, const MaterialLibrary* lib, const DetailView& view) {
    if (!r.visible) return;
    Vec4 color(r.color.r, r.color.g, r.color.b, r.color.a);
    float rim = 0.35f;
    bool unlit = false;
    if (const Material* m = r.resolveMaterial(lib)) {
        color *= Vec4(m->color.r, m->color.g, m->color.b, m->color.a);
        rim = m->rim;
        unlit = m->shading == MaterialShading::Unlit;
    }
    // Leaving here also skips the shadow, so a fully faded shape casts none.
    if (color.w <= 0.0f) return;

    // Parts of one character sit next to each other in the registry, so one
    // remembered parent saves walking the same chain for each of them.
    const Transform& t = r.transform();
    const Transform* parent = t.parent();
    Mat4 world = t.localMatrix();
    if (parent) {
        if (parent != m_lastParent) {
            m_lastParent = parent;
            m_lastParentMatrix = parent->localToWorldMatrix();
        }
        world = m_lastParentMatrix * world;
    }

    Vec3 scale;
    MeshKey key = MeshFactory::keyFor(r.shape, r.size, scale);
    Mat4 model = world;
    if (r.center != Vec3(0.0f) || r.rotation != Vec3(0.0f)) model = model * r.shapeMatrix();
    // Scaling the axis columns equals multiplying by a scale matrix on the right: the size acts
    // along the shape's own axes and the position in column 3 stays put.
    model[0] *= scale.x;
    model[1] *= scale.y;
    model[2] *= scale.z;
    if (view.pixelsPerUnit > 0 && MeshFactory::hasCoarse(key.shape)) {
        // The longest axis stands for the shape's size. At 800 pixels per unit in perspective, a 1
        // unit shape 25 units away covers 32 pixels and goes coarse; at 10 units it covers 80 and
        // stays full.
        const float extent = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        float pixels = extent * view.pixelsPerUnit;
        if (!view.orthographic) pixels /= std::max(glm::length(Vec3(model[3]) - view.eye), 1e-3f);
        if (pixels < kCoarseBelowPixels) key.detail = 1;
    }

    const bool transparent = color.w < 0.999f;
    Batch& b = m_batches[(transparent ? MeshFactory::kSlotCount : 0) + MeshFactory::slotOf(key)];
    b.key = key;
    const uint32_t params = static_cast<uint32_t>(std::lround(std::clamp(rim, 0.0f, 1.0f) * 255.0f)) | (unlit ? 0xFF00u : 0u);
    b.instances.push_back({Vec4(model[0][0], model[1][0], model[2][0], model[3][0]),
                           Vec4(model[0][1], model[1][1], model[2][1], model[3][1]),
                           Vec4(model[0][2], model[1][2], model[2][2], model[3][2]), packRgba8(color), params});
    ++m_instanceCount;

    if (r.castShadow) {
        const Vec3 c(model[3]);
        float radius = r.shadowRadius;
        // Zero or less asks for a radius from the shape: a 2 by 1 footprint gives 0.5 * 2 * 1.1 =
        // 1.1.
        if (radius <= 0) {
            // Half the larger footprint side, in world units.
            const float sx = glm::length(Vec3(model[0])), sz = glm::length(Vec3(model[2]));
            radius = 0.5f * std::max(sx, sz) * 1.1f;
        }
        m_shadows.push_back({Vec4(c.x, groundHeight, c.z, radius)});
    }
}

} // namespace engine
