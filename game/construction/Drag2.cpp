/*
 * Pans the scene's main camera with one finger: start() reads the map's edges once, and update()
 * hands them to panStep() together with the grab state kept here.
 */
#include "game/construction/Drag2.h"

#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "game/construction/ZoomInZoomOut.h"

void Drag2::start() {
    if (auto* map = sprMap.get()) mapEdgesOf(*map, mapMinX, mapMaxX, mapMinY, mapMaxY);
}

engine::Vec3 Drag2::clampCamera(engine::Vec3 p) const {
    const engine::Camera* cam = engine::Camera::main(world());
    return cam ? clampToMap(*cam, p, mapMinX, mapMaxX, mapMinY, mapMaxY) : p;
}

void Drag2::update() {
    if (engine::Camera* cam = engine::Camera::main(world()))
        panStep(world(), *cam, drag, isOneTouch, mapMinX, mapMaxX, mapMinY, mapMaxY);
}
