/*
 * Moves the camera a fixed share of the way toward its target each frame while isFollow is on.
 * updateTargetFollow() moves the target itself, not the camera, so a change in the crowd reaches
 * the view gradually through lateUpdate().
 */
#include "game/run/cameraController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/core/SingleInstance.h"
#include "game/run/GameManager.h"

void cameraController::describe(engine::TypeBuilder<cameraController>& t) {
    t.field("target", &cameraController::target)
        .field("smoothSpeed", &cameraController::smoothSpeed)
        .field("offset", &cameraController::offset)
        .field("isFollow", &cameraController::isFollow);
    t.op("resetPosition", &cameraController::resetPosition)
        .op("updateTargetFollow", &cameraController::updateTargetFollow);
}

void cameraController::awake() {
    engine::claimInstance(instance, this);
    // Recorded at creation, before lateUpdate() can move the camera, so that resetPosition() has
    // the original pose to return to.
    posFirst = transform().localPosition();
    quaternionFirst = transform().localRotation();
}

void cameraController::lateUpdate() {
    if (!isFollow) return;
    auto* t = target.get();
    if (!t) return;
    const engine::Vec3 here = transform().position();
    const engine::Vec3 goal = t->transform().position() + offset;
    // At 0.125, a gap of 8 units closes by 1 in the first frame and by 0.875 in the next.
    transform().setPosition(here + (goal - here) * smoothSpeed);
}

void cameraController::resetPosition() {
    transform().setLocalPosition(posFirst);
    transform().setLocalRotation(quaternionFirst);
}

void cameraController::updateTargetFollow(float) {
    GameManager* run = GameManager::instancerManager.get();
    engine::GameObject* crowd = run ? run->parentAllPlayer.get() : nullptr;
    engine::GameObject* t = target.get();
    // An empty crowd has to stop here, as the lists are indexed below.
    if (!crowd || !t || crowd->transform().childCount() == 0) return;
    listSortPosX.clear();
    listSortPosZ.clear();
    for (const auto& member : crowd->transform().children()) {
        const engine::Vec3 p = member->transform().position();
        listSortPosX.push_back(p.x);
        listSortPosZ.push_back(p.z);
    }
    std::sort(listSortPosX.begin(), listSortPosX.end());
    std::sort(listSortPosZ.begin(), listSortPosZ.end());
    const engine::Vec3 own = t->transform().position();
    // For x values -1, 0 and 4 index 1 gives 0, so one stray member hardly shifts the view; with
    // four members it takes the upper of the middle two.
    t->transform().setPosition(engine::Vec3(listSortPosX[listSortPosX.size() / 2], own.y, listSortPosZ[0]));
}
