/*
 * Copies a camera's rotation onto the object, registering with the UiSystem while enabled.
 */
#include "engine/ui/FaceCamera.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void FaceCamera::describe(TypeBuilder<FaceCamera>& t) {
    t.field("camera", &FaceCamera::camera).field("uprightOnly", &FaceCamera::uprightOnly);
}

void FaceCamera::face() {
    Camera* cam = camera.get();
    if (!cam) cam = Camera::main(world());
    // With no camera at all the object keeps its rotation.
    if (!cam) return;
    const Quat r = cam->transform().rotation();
    if (uprightOnly) {
        // Keeps only the camera's y angle, so its pitch and roll do not tilt the object.
        transform().setRotation(quatFromEuler(Vec3(0.0f, eulerFromQuat(r).y, 0.0f)));
    } else {
        transform().setRotation(r);
    }
}

void FaceCamera::onEnable() {
    world().system<UiSystem>().addFaceCamera(*this);
    // Turns at once, so the object does not wait for a later update to face the camera.
    face();
}

void FaceCamera::onDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeFaceCamera(*this);
}

} // namespace engine
