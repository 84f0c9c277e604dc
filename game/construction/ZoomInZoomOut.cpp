#include "game/construction/ZoomInZoomOut.h"
#include "engine/core/SingleInstance.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/construction/buildManager.h"

void ZoomInZoomOut::describe(engine::TypeBuilder<ZoomInZoomOut>& t) {
    t.field("maxZoom", &ZoomInZoomOut::maxZoom)
        .field("minZoom", &ZoomInZoomOut::minZoom)
        .field("zoomModifierSpeed", &ZoomInZoomOut::zoomModifierSpeed)
        .field("zoomWheelStep", &ZoomInZoomOut::zoomWheelStep)
        .field("sprMap", &ZoomInZoomOut::sprMap);
    t.rule([](const ZoomInZoomOut& z, engine::RuleReport& r) {
        if (!(z.minZoom > 0)) r.fail("minZoom", "must be positive");
        if (z.maxZoom < z.minZoom) r.fail("maxZoom", "must not be below minZoom");
    });
}

void mapEdgesOf(const engine::Image& map, float& minX, float& maxX, float& minY, float& maxY) {
    const engine::Vec3 c = map.transform().position();
    float w = 0, h = 0;
    if (auto* rt = map.getComponent<engine::RectTransform>()) {
        engine::Vec3 corners[4];
        rt->worldCorners(corners);
        // The least and greatest of all four corners give the width and height whatever order the
        // corners come in, and those of the bounding box if the map is rotated.
        float lx = corners[0].x, hx = corners[0].x, ly = corners[0].y, hy = corners[0].y;
        for (const auto& k : corners) {
            lx = std::min(lx, k.x), hx = std::max(hx, k.x);
            ly = std::min(ly, k.y), hy = std::max(hy, k.y);
        }
        w = hx - lx;
        h = hy - ly;
    }
    minX = c.x - w * 0.5f;
    maxX = c.x + w * 0.5f;
    minY = c.y - h * 0.5f;
    maxY = c.y + h * 0.5f;
}

engine::Vec3 clampToMap(const engine::Camera& cam, engine::Vec3 p, float minX, float maxX, float minY, float maxY) {
    const float s = cam.orthographicSize, a = cam.aspect();
    // Lower bound first: a map narrower than the view keeps its left (bottom) edge in sight.
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; };
    // orthographicSize is half the view's height, so s * a is half its width. With s = 3, a = 2
    // and map edges at -10 and 10 for x and -8 and 8 for y, x is held to -4..4 and y to -5..5.
    return {clamp(p.x, minX + s * a, maxX - s * a), clamp(p.y, minY + s, maxY - s), p.z};
}

void panStep(engine::World& world, engine::Camera& cam, engine::Vec3& drag, bool& isOneTouch,
             float minX, float maxX, float minY, float maxY) {
    engine::Input& in = world.system<engine::Input>();
    if (in.touchCount() == 1) {
        // The finger itself, not the primary pointer: the second finger of a
        // pinch keeps panning after the first lifts.
        const engine::Touch& f = in.touch(0);
        const engine::Vec3 under = cam.screenToWorldPoint(engine::Vec3(f.position.x, f.position.y, 0.0f));
        if (!isOneTouch) {
            drag = under;
            isOneTouch = true;
        }
        if (f.phase != engine::TouchPhase::Ended) {
            engine::Transform& t = cam.transform();
            const engine::Vec3 p = t.position();
            // Shifts the camera so that the grabbed point comes back under the finger. Grabbed at
            // x = 5 with the finger now over x = 3, the camera moves by +2, and the finger is over
            // 5 again unless the map's edge stops it.
            engine::Vec3 next = p + (drag - under);
            next.z = p.z;
            t.setPosition(clampToMap(cam, next, minX, maxX, minY, maxY));
        }
    } else if (in.touchCount() == 0) {
        isOneTouch = false;
    }
}

void ZoomInZoomOut::onEnable() {
    // Only the first enabling counts; later ones keep the camera and edges already found.
    if (m_enabledOnce) return;
    m_enabledOnce = true;
    engine::claimInstance(instance, this);
    mainCamera = getComponent<engine::Camera>();
    if (auto* map = sprMap.get()) mapEdgesOf(*map, mapMinX, mapMaxX, mapMinY, mapMaxY);
}

// A scene's interface is laid out at the first frame, after the first
// enabling: the edges are read again once the map has its real size.
void ZoomInZoomOut::start() {
    if (auto* map = sprMap.get()) mapEdgesOf(*map, mapMinX, mapMaxX, mapMinY, mapMaxY);
}

void ZoomInZoomOut::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

engine::Vec3 ZoomInZoomOut::clampCamera(engine::Vec3 p) const {
    const engine::Camera* cam = mainCamera.get();
    if (!cam) return p;
    return clampToMap(*cam, p, mapMinX, mapMaxX, mapMinY, mapMaxY);
}

void ZoomInZoomOut::update() {
    const buildManager* m = buildManager::instance.get();
    if (m && m->isOpenPupupUpgrade) return;
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    engine::Input& in = world().system<engine::Input>();
    engine::Transform& t = cam->transform();
    if (in.touchCount() == 2) {
        isOneTouch = false;
        const engine::Touch& a = in.touch(0);
        const engine::Touch& b = in.touch(1);
        firstTouchPrevPos = a.position - a.deltaPosition;
        secondTouchPrevPos = b.position - b.deltaPosition;
        touchesPrevPosDifference = glm::length(firstTouchPrevPos - secondTouchPrevPos);
        touchesCurPosDifference = glm::length(a.position - b.position);
        zoomModifier = glm::length(a.deltaPosition - b.deltaPosition) * zoomModifierSpeed * world().deltaTime();
        if (touchesPrevPosDifference > touchesCurPosDifference) cam->orthographicSize += zoomModifier;
        if (touchesPrevPosDifference < touchesCurPosDifference) cam->orthographicSize -= zoomModifier;
        t.setPosition(clampCamera(t.position()));
    } else {
        panStep(world(), *cam, drag, isOneTouch, mapMinX, mapMaxX, mapMinY, mapMaxY);
    }
    if (const float wheel = in.scrollDelta(); wheel != 0.0f) {
        // Wheel up zooms in, as a pinch apart does.
        cam->orthographicSize -= wheel * zoomWheelStep;
        t.setPosition(clampCamera(t.position()));
    }
    cam->orthographicSize = std::clamp(cam->orthographicSize, minZoom, std::max(minZoom, maxZoom));
    // Past what the map can fill, the view would show beyond its edge: the
    // map wins over minZoom.
    cam->orthographicSize = std::min(cam->orthographicSize, fittingMaxZoom());
    // Clamped again at the final size: one clamped at a far larger size (a
    // big pinch, a long wheel turn) can leave the view hanging off the map.
    t.setPosition(clampCamera(t.position()));
}

float ZoomInZoomOut::fittingMaxZoom() const {
    const engine::Camera* cam = mainCamera.get();
    const float halfW = (mapMaxX - mapMinX) * 0.5f, halfH = (mapMaxY - mapMinY) * 0.5f;
    if (!cam || !(halfW > 0) || !(halfH > 0)) return maxZoom;
    const float a = cam->aspect();
    float fit = std::min(maxZoom, halfH);
    if (a > 0) fit = std::min(fit, halfW / a);
    return fit;
}
