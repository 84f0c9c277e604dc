/*
 * Collects loose triangles and turns them into a mesh with shared corners. addTriangle() gives
 * every triangle three corners of its own, so weld() belongs after the last one. Indices have 16
 * bits, which limits a mesh to 65536 corners before welding.
 */
#include "engine/frame/MeshData.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {

void MeshData::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area has no direction; up stands in and avoids a division by zero.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    const auto base = static_cast<uint16_t>(vertices.size());
    vertices.push_back({a, n});
    vertices.push_back({b, n});
    vertices.push_back({c, n});
    indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
}

void MeshData::weld(float epsilon) {
    using Key = std::tuple<long, long, long>;
    std::map<Key, uint16_t> seen;
    std::vector<MeshVertex> out;
    std::vector<Vec3> normalSum;
    std::vector<uint16_t> remap(vertices.size());
    auto q = [&](float v) { return std::lround(v / epsilon); };
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& p = vertices[i].position;
        // Corners match when all three coordinates round to the same multiple of epsilon; the
        // first one met supplies the position.
        auto [it, fresh] = seen.emplace(Key{q(p.x), q(p.y), q(p.z)}, static_cast<uint16_t>(out.size()));
        if (fresh) {
            out.push_back({p, Vec3(0)});
            normalSum.push_back(Vec3(0));
        }
        remap[i] = it->second;
    }
    std::vector<uint16_t> idx;
    idx.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint16_t a = remap[indices[t]], b = remap[indices[t + 1]], c = remap[indices[t + 2]];
        if (a == b || b == c || a == c) continue;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces pull the shared normal harder.
        const Vec3 area = glm::cross(out[b].position - out[a].position, out[c].position - out[a].position);
        for (uint16_t v : {a, b, c}) normalSum[v] += area;
        idx.insert(idx.end(), {a, b, c});
    }
    for (size_t v = 0; v < out.size(); ++v) {
        const float len = glm::length(normalSum[v]);
        out[v].normal = len > 1e-12f ? normalSum[v] / len : Vec3(0, 1, 0);
    }
    vertices = std::move(out);
    indices = std::move(idx);
}

} // namespace engine
