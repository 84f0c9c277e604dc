#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// An indexed triangle mesh. Generators add triangles one by one (each with
// its face's normal), then weld() shares the corners that coincide, giving
// them the average normal: far fewer vertices to shade, which is what a
// software rasteriser spends its time on. The faceted look comes back in the
// fragment shader, from the face's own slope.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    // Adds a triangle, counter-clockwise seen from outside.
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        addTriangle(a, b, c);
        addTriangle(a, c, d);
    }
    // Merges vertices at the same place (within `epsilon`), averaging their
    // normals weighted by face area; drops triangles that collapsed.
    void weld(float epsilon = 1e-5f);
};

} // namespace engine
