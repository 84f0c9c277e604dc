/*
 * Answers geometric questions about boxes, spheres and capsules already placed in the world:
 * bounds, containment, nearest point, ray entry and pairwise overlap. Box work is done in the
 * box's own frame, where it becomes an axis-aligned box around the origin; capsules are treated as
 * points within a radius of their inner segment. The factories set up what the rest relies on:
 * orthonormal box axes and sizes that are not negative. Distances are mostly compared squared, and
 * the comparisons include equality, so touching counts.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

// Mostly held against squared lengths, where 1e-12 stands for a length of 1e-6.
constexpr float kTiny = 1e-12f;

float dist2(const Vec3& p, const Vec3& q) {
    const Vec3 d = p - q;
    return glm::dot(d, d);
}

Vec3 closestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment with no length is treated as the point a, which also avoids dividing by zero.
    if (len2 <= kTiny) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (closest points by the
// usual clamped solution of the two-parameter minimum).
float segmentSegmentDist2(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) return glm::dot(r, r);
    // The first segment is a point, so s stays 0 and only t is solved.
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom shrinks to zero as the segments become parallel. No single s is best then, so
            // s starts at 0 and t is worked out from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is pinned to an end of the second segment, the earlier s no longer fits and
            // is solved again for that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return dist2(p1 + d1 * s, p2 + d2 * t);
}

// The axes are orthonormal, so the transpose is the inverse rotation.
Vec3 toBoxLocal(const WorldShape& box, const Vec3& p) { return glm::transpose(box.axes) * (p - box.center); }

float aabbDist2(const Vec3& p, const Vec3& h) {
    // Clamping leaves a point inside the box where it is, so its distance is 0.
    const Vec3 q = glm::clamp(p, -h, h);
    return dist2(p, q);
}

// Slab test of segment q0q1 against the box [-h, h].
bool segmentHitsAabb(const Vec3& q0, const Vec3& q1, const Vec3& h) {
    const Vec3 d = q1 - q0;
    // The range is a fraction of the segment, cut down by each axis in turn. With x running from
    // -2 to 2 and h.x = 1, the x slab leaves 0.25 to 0.75.
    float tmin = 0, tmax = 1;
    for (int i = 0; i < 3; ++i) {
        // Running parallel to this slab, the segment is either between its faces all the way or
        // never, and dividing by d[i] would blow up.
        if (std::fabs(d[i]) < 1e-9f) {
            if (q0[i] < -h[i] || q0[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - q0[i]) * inv, t2 = (h[i] - q0[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

// Is segment q0q1 (box-local) within r of the box [-h, h]?
bool segmentNearAabb(const Vec3& q0, const Vec3& q1, const Vec3& h, float r) {
    const float r2 = r * r;
    // The fattened box has square corners where the true reach is rounded, so a miss here is final
    // but a hit still needs the exact tests below.
    if (!segmentHitsAabb(q0, q1, h + Vec3(r))) return false; // outside even the fattened box
    if (aabbDist2(q0, h) <= r2 || aabbDist2(q1, h) <= r2) return true;
    if (segmentHitsAabb(q0, q1, h)) return true;
    // The distance to a convex set is convex along the segment: golden
    // section finds its minimum.
    const Vec3 d = q1 - q0;
    // With this ratio one of the two probes lands where the next round needs it, so each round
    // measures only one new distance. The range drops below 1e-6 after about 29 rounds; 40 is the
    // ceiling.
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0, hi = 1;
    float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    float f1 = aabbDist2(q0 + d * x1, h), f2 = aabbDist2(q0 + d * x2, h);
    for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        // A convex function that is lower at x1 than at x2 has a minimum before x2, so the part
        // beyond x2 can be dropped.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = aabbDist2(q0 + d * x1, h);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = aabbDist2(q0 + d * x2, h);
        }
    }
    return std::min(f1, f2) <= r2;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face normals and the
// 9 edge cross products.
bool boxBox(const WorldShape& A, const WorldShape& B) {
    const Vec3 ea = A.halfExtents, eb = B.halfExtents;
    float R[3][3], AbsR[3][3];
    constexpr float kEps = 1e-6f; // keeps near-parallel edge axes from false separations
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes as seen from A, which lets all the tests below work on plain
            // numbers in A's frame.
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    const Vec3 tw = B.center - A.center;
    const float t[3] = {glm::dot(tw, A.axes[0]), glm::dot(tw, A.axes[1]), glm::dot(tw, A.axes[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // Two aligned boxes with half extents of 1 and centres 2 apart give 2 against just over 2:
        // no gap, so touching boxes overlap.
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            // The axis is the cross product of A's edge i and B's edge j. It is not normalised,
            // since its length scales both sides alike.
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Solves for the near crossing with d of unit length, so the quadratic's leading term is 1. From 5
// units before the centre of a sphere of radius 1: b = -5, cc = 24, disc = 1 and t = 4.
bool raySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    // The start is outside and the ray points away from the centre.
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

} // namespace

WorldShape WorldShape::box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    // A rotation that is not of unit length would give skewed or scaled axes, and toBoxLocal needs
    // them orthonormal.
    s.axes = glm::mat3_cast(glm::normalize(rotation));
    // Negative extents, as a mirrored scale can give, would turn the clamps and slab tests inside
    // out.
    s.halfExtents = glm::abs(halfExtents);
    return s;
}

WorldShape WorldShape::sphere(const Vec3& center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

WorldShape WorldShape::capsule(const Vec3& a, const Vec3& b, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

Bounds WorldShape::bounds() const {
    switch (kind) {
    case ShapeKind::Sphere: return {center - Vec3(radius), center + Vec3(radius)};
    case ShapeKind::Capsule: return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
    case ShapeKind::Box: {
        // Each world axis collects the reach of all three box axes. A box with half extents of 1
        // turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
        Vec3 e;
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(axes[0][i]) * halfExtents[0] + std::fabs(axes[1][i]) * halfExtents[1] +
                   std::fabs(axes[2][i]) * halfExtents[2];
        return {center - e, center + e};
    }
    }
    return {};
}

bool WorldShape::contains(const Vec3& p) const {
    switch (kind) {
    case ShapeKind::Sphere: return dist2(p, center) <= radius * radius;
    case ShapeKind::Capsule: return dist2(p, closestOnSegment(p, a, b)) <= radius * radius;
    case ShapeKind::Box: {
        const Vec3 l = toBoxLocal(*this, p);
        return std::fabs(l.x) <= halfExtents.x && std::fabs(l.y) <= halfExtents.y && std::fabs(l.z) <= halfExtents.z;
    }
    }
    return false;
}

Vec3 WorldShape::closestPoint(const Vec3& p) const {
    switch (kind) {
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
        const Vec3 core = kind == ShapeKind::Sphere ? center : closestOnSegment(p, a, b);
        const Vec3 d = p - core;
        const float len2 = glm::dot(d, d);
        // Past this line len2 is greater than zero, so the division below is defined even for a
        // radius of 0.
        if (len2 <= radius * radius) return p;
        return core + d * (radius / std::sqrt(len2));
    }
    case ShapeKind::Box: {
        const Vec3 l = glm::clamp(toBoxLocal(*this, p), -halfExtents, halfExtents);
        return center + axes * l;
    }
    }
    return p;
}

bool WorldShape::raycast(const Vec3& o, const Vec3& d, float maxDistance, float& distance, Vec3& normal) const {
    // Dealing with an inside start first lets the cases below look only for entries from outside.
    // On a miss, distance and normal are left untouched.
    if (contains(o)) {
        distance = 0;
        normal = -d;
        return true;
    }
    float best = maxDistance;
    bool hit = false;
    switch (kind) {
    case ShapeKind::Sphere: {
        float t;
        if (raySphere(o, d, center, radius, t) && t <= best) {
            best = t;
            normal = glm::normalize(o + d * t - center);
            hit = true;
        }
        break;
    }
    case ShapeKind::Box: {
        const Vec3 lo = toBoxLocal(*this, o);
        const Vec3 ld = glm::transpose(axes) * d;
        float tmin = 0, tmax = maxDistance;
        // The entry face is that of the slab entered last, since only then is the ray inside all
        // three.
        int face = -1;
        float faceSign = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(ld[i]) < 1e-9f) {
                if (lo[i] < -halfExtents[i] || lo[i] > halfExtents[i]) return false;
                continue;
            }
            const float inv = 1.0f / ld[i];
            float t1 = (-halfExtents[i] - lo[i]) * inv, t2 = (halfExtents[i] - lo[i]) * inv;
            // Entering by the low face gives a normal of -1, by the high face +1. From x = 5
            // heading along -x at a half extent of 1, t1 and t2 come out as 6 and 4; the swap
            // makes the entry 4 with normal +x.
            float sign = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                face = i;
                faceSign = sign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        // No face was entered beyond the start, so there is no normal to give.
        if (face < 0) return false;
        Vec3 n(0.0f);
        n[face] = faceSign;
        best = tmin;
        normal = axes * n;
        hit = true;
        break;
    }
    case ShapeKind::Capsule: {
        float t;
        // A capsule is two end balls and a tube between them. Each part may only lower best, so
        // the nearest entry wins.
        for (const Vec3& end : {a, b})
            if (raySphere(o, d, end, radius, t) && t <= best) {
                best = t;
                normal = glm::normalize(o + d * t - end);
                hit = true;
            }
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        if (len2 > kTiny) {
            const float len = std::sqrt(len2);
            const Vec3 n = ab / len;
            const Vec3 ao = o - a;
            // Removing the part along the axis reduces the tube to a circle, solved as a plain
            // quadratic in t.
            const Vec3 dp = d - n * glm::dot(d, n), op = ao - n * glm::dot(ao, n);
            const float A = glm::dot(dp, dp), B = 2 * glm::dot(dp, op), C = glm::dot(op, op) - radius * radius;
            // A ray along the axis never crosses the tube's side; the end balls cover it.
            if (A > kTiny) {
                const float disc = B * B - 4 * A * C;
                if (disc >= 0) {
                    t = (-B - std::sqrt(disc)) / (2 * A);
                    const float s = glm::dot(ao + d * t, n);
                    // s is how far along the axis the hit lies. Outside 0 to len the tube does not
                    // exist and the balls decide.
                    if (t >= 0 && t <= best && s >= 0 && s <= len) {
                        best = t;
                        normal = glm::normalize(op + dp * t);
                        hit = true;
                    }
                }
            }
        }
        break;
    }
    }
    if (hit) distance = best;
    return hit;
}

bool WorldShape::overlap(const WorldShape& s, const WorldShape& o) {
    const WorldShape* x = &s;
    const WorldShape* y = &o;
    // Ordering the pair by kind leaves six combinations to handle instead of nine, so the enum's
    // order matters here.
    if (x->kind > y->kind) std::swap(x, y); // Box < Sphere < Capsule
    switch (x->kind) {
    case ShapeKind::Box:
        switch (y->kind) {
        case ShapeKind::Box: return boxBox(*x, *y);
        case ShapeKind::Sphere: return aabbDist2(toBoxLocal(*x, y->center), x->halfExtents) <= y->radius * y->radius;
        case ShapeKind::Capsule:
            return segmentNearAabb(toBoxLocal(*x, y->a), toBoxLocal(*x, y->b), x->halfExtents, y->radius);
        }
        break;
    case ShapeKind::Sphere: {
        // Radii of 1 and 2 with centres 3 apart compare 9 with 9, which is an overlap.
        const float r = x->radius + y->radius;
        if (y->kind == ShapeKind::Sphere) return dist2(x->center, y->center) <= r * r;
        return dist2(x->center, closestOnSegment(x->center, y->a, y->b)) <= r * r;
    }
    case ShapeKind::Capsule: {
        const float r = x->radius + y->radius;
        return segmentSegmentDist2(x->a, x->b, y->a, y->b) <= r * r;
    }
    }
    return false;
}

} // namespace engine
