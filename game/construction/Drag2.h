#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

// A pan-only map camera: the one-finger pan of ZoomInZoomOut on the scene's
// main camera, for a view that needs no zoom.
class Drag2 : public engine::Component {
public:
    engine::Ref<engine::Image> sprMap;
    float mapMinX = 0, mapMaxX = 0, mapMinY = 0, mapMaxY = 0;
    engine::Vec3 drag{0.0f};
    bool isOneTouch = false;

    void start() override;
    void update() override;

    engine::Vec3 clampCamera(engine::Vec3 tagetPosition) const;

    static void describe(engine::TypeBuilder<Drag2>& t) { t.field("sprMap", &Drag2::sprMap); }
};
