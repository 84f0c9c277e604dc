/*
 * Generates the unit meshes and decides which one draws a shape at a given size. keyFor() turns a
 * size into a mesh key plus the scale that makes up the difference, slotOf() turns the key into an
 * array index, and build() turns it into triangles. Sphere, capsule, cylinder and cone sweep a
 * profile around the y axis. build() welds its result, while the shape functions called directly
 * return unshared corners.
 */
#include "engine/frame/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Angle 0 points to +z and a quarter turn to +x.
Vec3 ringPoint(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// A surface of revolution through a profile of (radius, y) points from the
// bottom to the top; points of radius 0 close the ends as fans.
MeshData lathe(const std::vector<Vec2>& profile, int segments) {
    MeshData m;
    const float step = 2.0f * kPi / static_cast<float>(segments);
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vec2 lo = profile[k], hi = profile[k + 1];
        for (int s = 0; s < segments; ++s) {
            const float a0 = step * static_cast<float>(s), a1 = step * static_cast<float>(s + 1);
            // On a ring of radius 0 both points coincide, so a band that touches the axis needs
            // one triangle per segment instead of a quad.
            const Vec3 p00 = ringPoint(a0, lo.x, lo.y), p01 = ringPoint(a1, lo.x, lo.y);
            const Vec3 p10 = ringPoint(a0, hi.x, hi.y), p11 = ringPoint(a1, hi.x, hi.y);
            // Counter-clockwise seen from outside: increasing angle runs from +z toward +x.
            if (lo.x <= 0.0f) m.addTriangle(p00, p11, p10);
            else if (hi.x <= 0.0f) m.addTriangle(p00, p01, p10);
            else m.addQuad(p00, p01, p11, p10);
        }
    }
    return m;
}

// Fans out from the ring's first point, which takes segments - 2 triangles (8 give 6) and no
// centre vertex. Swapping the last two corners turns the face downwards.
void addCap(MeshData& m, float radius, float y, bool up, int segments) {
    const float step = 2.0f * kPi / static_cast<float>(segments);
    const Vec3 first = ringPoint(0, radius, y);
    for (int s = 1; s + 1 < segments; ++s) {
        const Vec3 a = ringPoint(step * s, radius, y), b = ringPoint(step * (s + 1), radius, y);
        if (up) m.addTriangle(first, a, b);
        else m.addTriangle(first, b, a);
    }
}

} // namespace

MeshData MeshFactory::box() {
    MeshData m;
    const float h = 0.5f;
    const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
    m.addQuad(p[4], p[5], p[6], p[7]); // +z
    m.addQuad(p[1], p[0], p[3], p[2]); // -z
    m.addQuad(p[5], p[1], p[2], p[6]); // +x
    m.addQuad(p[0], p[4], p[7], p[3]); // -x
    m.addQuad(p[7], p[6], p[2], p[3]); // +y
    m.addQuad(p[0], p[1], p[5], p[4]); // -y
    return m;
}

// For 5 rings the widest sine is sin(72 degrees) = 0.951; dividing by it brings rings 2 and 3 to
// radius 0.5. An even count has a ring on the equator and divides by 1.
MeshData MeshFactory::sphere(int segments, int rings) {
    // With an odd number of rings no ring lies on the equator: widen them so
    // the widest one still spans the full diameter.
    const float widest = rings % 2 ? std::sin(0.5f * kPi * static_cast<float>(rings - 1) / static_cast<float>(rings)) : 1.0f;
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float t = kPi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the bottom pole
        // The poles get an exact 0, since sin(pi) in floats is slightly off and lathe() closes an
        // end only at radius 0 or less.
        profile.push_back({r == 0 || r == rings ? 0.0f : 0.5f * std::sin(t) / widest, -0.5f * std::cos(t)});
    }
    return lathe(profile, segments);
}

MeshData MeshFactory::capsule(float height, int segments, int capRings) {
    height = std::max(height, 1.0f);
    // A height of 3 puts the centres at y = -1 and 1 and the ends at -1.5 and 1.5.
    const float half = 0.5f * height - 0.5f; // centre of each cap sphere
    std::vector<Vec2> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        profile.push_back({r == 0 ? 0.0f : 0.5f * std::sin(t), -half - 0.5f * std::cos(t)});
    }
    // Both caps have a ring of radius 0.5, and the band between the two is the straight wall. At
    // height 1 these rings coincide, so the top cap starts one ring later to avoid an empty band.
    if (half > 1e-4f) {
        for (int r = 0; r <= capRings; ++r) {
            const float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
            profile.push_back({r == capRings ? 0.0f : 0.5f * std::cos(t), half + 0.5f * std::sin(t)});
        }
    } else {
        for (int r = 1; r <= capRings; ++r) {
            const float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
            profile.push_back({r == capRings ? 0.0f : 0.5f * std::cos(t), 0.5f * std::sin(t)});
        }
    }
    return lathe(profile, segments);
}

MeshData MeshFactory::cylinder(int segments) {
    MeshData m = lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, segments);
    addCap(m, 0.5f, 0.5f, true, segments);
    addCap(m, 0.5f, -0.5f, false, segments);
    return m;
}

MeshData MeshFactory::cone(int segments) {
    MeshData m = lathe({{0.5f, -0.5f}, {0.0f, 0.5f}}, segments);
    addCap(m, 0.5f, -0.5f, false, segments);
    return m;
}

MeshData MeshFactory::torus(float tube, int segments, int sides) {
    tube = std::clamp(tube, 0.01f, 0.49f);
    // This is the radius of the tube's centre line. Together with the tube it stays 0.5, so a
    // thicker tube grows inwards.
    const float ring = 0.5f - tube;
    MeshData m;
    auto at = [&](int s, int k) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float b = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(sides);
        const float r = ring + tube * std::cos(b);
        return Vec3(r * std::sin(a), tube * std::sin(b), r * std::cos(a));
    };
    // The last step reaches at(segments, k), which is the place of at(0, k) again; weld() closes
    // the seam.
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) m.addQuad(at(s, k), at(s + 1, k), at(s + 1, k + 1), at(s, k + 1));
    return m;
}

MeshData MeshFactory::plane() {
    MeshData m;
    m.addQuad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return m;
}

MeshData MeshFactory::disc(int segments) {
    MeshData m;
    const float step = 2.0f * kPi / static_cast<float>(segments);
    for (int s = 0; s < segments; ++s)
        m.addTriangle({0, 0, 0}, ringPoint(step * s, 0.5f, 0), ringPoint(step * (s + 1), 0.5f, 0));
    return m;
}

MeshData MeshFactory::quad() {
    MeshData m;
    m.addQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
    return m;
}

MeshData MeshFactory::build(const MeshKey& key) {
    MeshData m;
    const bool coarse = key.detail > 0;
    const int seg = coarse ? kCoarseSegments : kSegments;
    switch (key.shape) {
    case MeshShape::Box: m = box(); break;
    case MeshShape::Sphere: m = coarse ? sphere(seg, 4) : sphere(); break;
    case MeshShape::Capsule: m = capsule(static_cast<float>(key.proportion) / 4.0f, seg); break;
    case MeshShape::Cylinder: m = cylinder(seg); break;
    case MeshShape::Cone: m = cone(seg); break;
    case MeshShape::Torus:
        m = coarse ? torus(0.5f * static_cast<float>(key.proportion) / 20.0f, 8, 4)
                   : torus(0.5f * static_cast<float>(key.proportion) / 20.0f);
        break;
    case MeshShape::Plane: m = plane(); break;
    }
    m.weld();
    return m;
}

MeshKey MeshFactory::keyFor(MeshShape shape, const Vec3& size, Vec3& scale) {
    MeshKey key{shape, 0};
    scale = size;
    if (shape == MeshShape::Capsule) {
        // The floor avoids dividing by a zero width. A size of 1 x 2.1 x 1 gives q = 8, a mesh 2
        // units tall and a y scale of 1.05. Ratios outside 1 to 8.75 take the nearest mesh and are
        // stretched.
        const float d = std::max(std::abs(size.x), 1e-4f);
        const int q = std::clamp(static_cast<int>(std::lround(4.0f * std::abs(size.y) / d)), 4, 4 + kCapsuleSlots - 1);
        key.proportion = static_cast<int16_t>(q);
        // The unit mesh is q/4 tall: stretch it to the asked height exactly.
        scale = Vec3(size.x, size.y * 4.0f / static_cast<float>(q), size.z);
    } else if (shape == MeshShape::Torus) {
        const float d = std::max(std::abs(size.x), 1e-4f);
        const int q = std::clamp(static_cast<int>(std::lround(20.0f * std::abs(size.y) / d)), 1, kTorusSlots);
        key.proportion = static_cast<int16_t>(q);
        // The tube's thickness is already in the mesh, so y follows size.x; scaling by size.y
        // would count it twice.
        scale = Vec3(size.x, size.x, size.z);
    } else if (shape == MeshShape::Plane) {
        scale = Vec3(size.x, 1.0f, size.z);
    }
    return key;
}

int MeshFactory::slotOf(const MeshKey& key) {
    // A coarse key of a box or plane falls back to its full slot. A capsule of proportion 12 gets
    // slot 13, or 60 when coarse; the clamps keep a proportion inside its shape's range.
    const int base = key.detail > 0 && hasCoarse(key.shape) ? kDetailSlots : 0;
    switch (key.shape) {
    case MeshShape::Box: return 0;
    case MeshShape::Sphere: return base + 1;
    case MeshShape::Cylinder: return base + 2;
    case MeshShape::Cone: return base + 3;
    case MeshShape::Plane: return 4;
    case MeshShape::Capsule: return base + 5 + std::clamp(key.proportion - 4, 0, kCapsuleSlots - 1);
    case MeshShape::Torus: return base + 5 + kCapsuleSlots + std::clamp(key.proportion - 1, 0, kTorusSlots - 1);
    }
    return 0;
}

} // namespace engine
