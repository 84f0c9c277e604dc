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
    if (a >= 359.9995f || a == 0.0f) a = 0.0f; // also turns -0 into 0, which prints as "-0"
    return a;
}

constexpr double kPiD = 3.14159265358979323846;

Vec3 eulerFromQuat(const Quat& qf) {
    // Worked in double: near a quarter turn in x the other two angles are
    // badly conditioned. For R = Ry * Rx * Rz: m12 = -sin x, m02 / m22 give y.
    double w = qf.w, x = qf.x, y = qf.y, z = qf.z;
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-30) return Vec3(0.0f);
    w /= n, x /= n, y /= n, z /= n;
    const double m00 = 1 - 2 * (y * y + z * z), m02 = 2 * (x * z + w * y);
    const double m12 = 2 * (y * z - w * x);
    const double m20 = 2 * (x * z - w * y), m22 = 1 - 2 * (x * x + y * y);
    const double cx = std::sqrt(m02 * m02 + m22 * m22); // |cos x|
    double ax, ay;
    if (cx < 1e-6) {
        // Gimbal lock: the turn about y and z is one; give it all to y.
        ax = std::copysign(kPiD / 2, -m12);
        ay = std::atan2(-m20, m00);
    } else {
        ax = std::atan2(-m12, cx);
        ay = std::atan2(m02, m22);
    }
    // z is what remains of q once x and y are undone, so the three angles
    // rebuild q even where y came out imprecise.
    const double hx = ax / 2, hy = ay / 2;
    const double qxw = std::cos(hx), qxx = std::sin(hx), qyw = std::cos(hy), qyy = std::sin(hy);
    // p = conj(qy) * q
    const double pw = qyw * w + qyy * y, px = qyw * x - qyy * z, py = qyw * y - qyy * w, pz = qyw * z + qyy * x;
    // r = conj(qx) * p: a turn about z only
    const double rw = qxw * pw + qxx * px, rz = qxw * pz - qxx * py;
    const double az = 2 * std::atan2(rz, rw);
    constexpr double toDeg = 180.0 / kPiD;
    return {wrap360(static_cast<float>(ax * toDeg)), wrap360(static_cast<float>(ay * toDeg)),
            wrap360(static_cast<float>(az * toDeg))};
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
