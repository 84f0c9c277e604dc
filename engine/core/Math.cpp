#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quat quatFromEuler(const Vec3& d) {
    const Vec3 r = d * kDeg2Rad;
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}

Vec3 eulerFromQuat(const Quat& q) {
    // For R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 give y, m10 / m11 give z
    // (row, column); glm stores columns first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = -at(1, 2);
    float x, y, z;
    if (std::fabs(sx) > 0.99999f) {
        x = std::copysign(kPi / 2, sx);
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    } else {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Mat4 composeTRS(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.0f);
    return m;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float repeat(float t, float length) { return t - std::floor(t / length) * length; }

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

} // namespace engine
