/*
 * Advances the camera rig at the run controller's speed while Drag reports running, and puts the
 * rig and its camera back at their starting pose.
 */
#include "game/run/moveCamera.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/cameraController.h"

void moveCamera::describe(engine::TypeBuilder<moveCamera>& t) {
    t.op("eventMoveCameraFoward", &moveCamera::eventMoveCameraFoward)
        .op("resetPosParentCamera", &moveCamera::resetPosParentCamera);
}

void moveCamera::eventMoveCameraFoward() {
    if (!Drag::running(world())) return;
    GameManager* run = GameManager::instancerManager.get();
    if (!run) return;
    // Scaling by frame time keeps the pace independent of frame rate: speedRun 5 over 0.02 s moves
    // the rig 0.1 units along its own forward axis.
    transform().translate(transform().forward() * (run->speedRun * world().deltaTime()));
}

void moveCamera::resetPosParentCamera() {
    transform().setPosition(engine::Vec3(0.0f));
    if (cameraController* cam = cameraController::instance.get()) cam->resetPosition();
}
