#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Image.h"
#include "engine/view/Camera.h"

// The map camera: one finger (or the mouse) pans, two fingers pinch and the
// mouse wheel zoom; the view never leaves the map's edges.
class ZoomInZoomOut : public engine::Component {
public:
    static inline engine::InstanceSlot<ZoomInZoomOut> instance{engine::ClaimStep::WhenCreated};

    float maxZoom = 12.0f;
    float minZoom = 4.0f;
    engine::Ref<engine::Camera> mainCamera;
    float touchesPrevPosDifference = 0;
    float touchesCurPosDifference = 0;
    float zoomModifier = 0;
    engine::Vec2 firstTouchPrevPos{0.0f};
    engine::Vec2 secondTouchPrevPos{0.0f};
    float zoomModifierSpeed = 0.1f;
    // Orthographic size change per notch of the mouse wheel (desktop).
    float zoomWheelStep = 0.8f;
    engine::Ref<engine::Image> sprMap;
    float mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
    engine::Vec3 drag{0.0f};
    bool isOneTouch = false;

    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The nearest camera position that keeps the whole view on the map.
    engine::Vec3 clampCamera(engine::Vec3 tagetPosition) const;
    // The largest orthographic size whose view still fits on the map at the
    // camera's aspect (a landscape window fits less than maxZoom); never
    // above maxZoom.
    float fittingMaxZoom() const;

    static void describe(engine::TypeBuilder<ZoomInZoomOut>& t);

private:
    bool m_enabledOnce = false;
};

// The map's edges in world units from its image's corners.
void mapEdgesOf(const engine::Image& map, float& minX, float& maxX, float& minY, float& maxY);
// The camera position clamped to the edges for its size and aspect.
engine::Vec3 clampToMap(const engine::Camera& cam, engine::Vec3 p, float minX, float maxX, float minY, float maxY);
// One step of the one-finger pan shared by both map cameras.
void panStep(engine::World& world, engine::Camera& cam, engine::Vec3& drag, bool& isOneTouch,
             float minX, float maxX, float minY, float maxY);
