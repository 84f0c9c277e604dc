#pragma once
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY // also set by the build, for files that include the maths library first
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// World axes: x to the right, y up, z forward along the track.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), the
// usual order for a character that turns about its up axis.
Quat quatFromEuler(const Vec3& degrees);
// Angles of a rotation in [0, 360) each.
Vec3 eulerFromQuat(const Quat& q);

Mat4 composeTRS(const Vec3& t, const Quat& r, const Vec3& s);

float moveTowards(float current, float target, float maxDelta);
float lerpUnclamped(float a, float b, float t);
float repeat(float t, float length);
// Signed smallest difference of two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);

} // namespace engine
