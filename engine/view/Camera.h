#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/view/Ray.h"

namespace engine {

class World;

// A view into the world, perspective or orthographic, covering the whole
// screen (the aspect ratio is the screen's).
//
// Conventions:
// - World: x right, y up, z forward; a camera looks along its transform's +z
//   with its +y up (a left-handed view). Only position and rotation count,
//   never scale.
// - Screen points: pixels, origin top-left, y down; z is the distance in
//   front of the camera along its forward axis (world units).
// - Viewport points: 0..1, origin bottom-left, y up; z as for screen points.
// - viewMatrix() maps world points into OpenGL's right-handed eye space
//   (looking down -z): it is the inverse camera pose followed by a mirror of
//   z. projectionMatrix() is the usual OpenGL one (clip z in -1..1), so
//   `projectionMatrix() * viewMatrix()` goes straight into a shader. The
//   mirror reverses triangle winding: a face wound clockwise as seen in the
//   world appears counter-clockwise on screen.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the visible height, world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;             // cameras draw in ascending depth

    static void describe(TypeBuilder<Camera>& t);

    // The world's enabled camera tagged "MainCamera", else its first enabled
    // camera, else null.
    static Camera* main(World& world);
    // Every enabled camera on an active object, ascending depth (ties: the
    // order they were enabled in).
    static std::vector<Camera*> allCameras(World& world);

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 viewportToWorldPoint(const Vec3& viewport) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    Vec3 screenToViewportPoint(const Vec3& screen) const;
    Vec3 viewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through the point; an orthographic ray runs along
    // the camera's forward axis.
    Ray screenPointToRay(const Vec2& screen) const;
    Ray viewportPointToRay(const Vec2& viewport) const;

    // Bindable from content.
    void setOrthographicSize(float size) { orthographicSize = size; }
    void setFieldOfView(float degrees) { fieldOfView = degrees; }

    void onEnable() override;
    void onDisable() override;

private:
    // Half extents of the view at one unit of depth (perspective) or in
    // world units (orthographic).
    Vec2 halfExtents() const;
};

} // namespace engine
