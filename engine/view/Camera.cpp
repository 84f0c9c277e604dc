/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and picks cameras from the registry. The world-to-screen and screen-to-world functions
 * chain through viewport space, so the y flip and pixel scaling stay in the two screen/viewport
 * functions. Point conversions work from the transform and halfExtents() rather than the matrices,
 * so a change to the projection must be made in both places. Enabling and disabling a camera adds
 * it to and removes it from the registry that main() and allCameras() read.
 */
#include "engine/view/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/view/CameraRegistry.h"
#include "engine/view/Screen.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth);
    t.op("setOrthographicSize", &Camera::setOrthographicSize).op("setFieldOfView", &Camera::setFieldOfView);
}

Camera* Camera::main(World& world) {
    auto* reg = world.findSystem<CameraRegistry>();
    if (!reg) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : reg->cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // The fallback follows registry order, not depth; the loop goes on because a tagged camera
        // may still come later.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> out;
    if (auto* reg = world.findSystem<CameraRegistry>())
        for (Camera* c : reg->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::onEnable() { world().system<CameraRegistry>().add(*this); }
void Camera::onDisable() {
    // Unlike onEnable, this tolerates a world without a registry.
    if (auto* reg = world().findSystem<CameraRegistry>()) reg->remove(*this);
}

float Camera::aspect() const { return world().system<Screen>().aspect(); }
int Camera::pixelWidth() const { return world().system<Screen>().width(); }
int Camera::pixelHeight() const { return world().system<Screen>().height(); }

Vec2 Camera::halfExtents() const {
    const float a = aspect();
    if (orthographic) return {orthographicSize * a, orthographicSize};
    // With a 90 degree field of view and aspect 2, t is 1 and the result is (2, 1).
    const float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    return {t * a, t};
}

Mat4 Camera::viewMatrix() const {
    const Transform& tr = transform();
    const Mat4 pose = glm::translate(Mat4(1.0f), tr.position()) * glm::mat4_cast(tr.rotation());
    // A point 5 units ahead has z = +5 after the inverse pose; the mirror, applied last, makes it
    // -5, as OpenGL eye space expects.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const Vec2 h = halfExtents();
        return glm::orthoRH_NO(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToViewportPoint(const Vec3& p) const {
    const Transform& tr = transform();
    // For a unit quaternion the conjugate is the inverse, so this undoes the camera's rotation.
    const Vec3 local = glm::conjugate(tr.rotation()) * (p - tr.position());
    const Vec2 h = halfExtents();
    Vec2 ndc;
    if (orthographic) {
        ndc = Vec2(local.x, local.y) / h;
    } else {
        // A point in the camera's own plane has no projection; keep it finite.
        const float d = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
        // With half extents (1, 1), local (1, 0, 2) gives ndc (0.5, 0) and viewport (0.75, 0.5,
        // 2). Behind the camera d is negative, which mirrors x and y; callers can tell by the
        // negative z returned.
        ndc = Vec2(local.x, local.y) / (h * d);
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
    const Vec2 ndc(v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f);
    const Vec2 h = halfExtents();
    // At v.z = 0 a perspective camera maps every viewport point to its own position.
    const Vec2 xy = orthographic ? ndc * h : ndc * h * v.z;
    const Transform& tr = transform();
    return tr.position() + tr.rotation() * Vec3(xy, v.z);
}

Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    const Screen& sc = world().system<Screen>();
    // On a screen 600 pixels high, y = 150 becomes 0.75.
    return {s.x / sc.width(), 1.0f - s.y / sc.height(), s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    const Screen& sc = world().system<Screen>();
    return {v.x * sc.width(), (1.0f - v.y) * sc.height(), v.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& p) const { return viewportToScreenPoint(worldToViewportPoint(p)); }
Vec3 Camera::screenToWorldPoint(const Vec3& s) const { return viewportToWorldPoint(screenToViewportPoint(s)); }

Ray Camera::viewportPointToRay(const Vec2& v) const {
    Ray r;
    r.origin = viewportToWorldPoint(Vec3(v, nearClipPlane));
    if (orthographic) {
        r.direction = transform().forward();
    } else {
        // Depth 1 is used because depth 0 would give a zero vector, which cannot be normalized.
        r.direction = glm::normalize(viewportToWorldPoint(Vec3(v, 1.0f)) - transform().position());
    }
    return r;
}

Ray Camera::screenPointToRay(const Vec2& s) const {
    const Vec3 v = screenToViewportPoint(Vec3(s, 0.0f));
    return viewportPointToRay(Vec2(v.x, v.y));
}

} // namespace engine
