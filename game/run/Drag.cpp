#include "game/run/Drag.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundManager.h"
#include "game/run/GameManager.h"
#include "game/run/moveCamera.h"

void Drag::describe(engine::TypeBuilder<Drag>& t) {
    t.field("rb", &Drag::rb).field("isRun", &Drag::isRun).field("diff", &Drag::diff);
}

namespace {
void stopRunSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->stopSound(typeAudioSource::audioSourceRun);
}
} // namespace

void Drag::update() {
    GameManager* run = GameManager::instancerManager.get();
    if (!run || run->isBattle || !run->isStartGame || run->isEnemyWin) {
        if (auto* body = rb.get()) body->sleep();
        stopRunSound();
        return;
    }
    if (run->isFlash) {
        boostStep();
        isFinishFlash = true;
    } else {
        normalStep();
    }
    if (moveCamera* rig = moveCamera::instance.get()) rig->eventMoveCameraFoward();
}

void Drag::block() {
    diff = 0;
    if (GameManager* run = GameManager::instancerManager.get()) {
        run->isMoveLeft = false;
        run->isMoveRight = false;
    }
}

void Drag::sidewaysRule() {
    GameManager* run = GameManager::instancerManager.get();
    diff = world().system<engine::Input>().getAxis("Mouse X") * kAxisToStep;
    if (diff < 0) {
        if (!isDragLeft) {
            block();
            return;
        }
        isDragRight = true; // leaving a right wall frees the right side again
        if (diff <= -kMaxStep) {
            diff = -kMaxStep;
            run->isMoveLeft = true;
            run->isMoveRight = false;
        }
    } else if (diff > 0) {
        if (!isDragRight) {
            block();
            return;
        }
        isDragLeft = true;
        if (diff >= kMaxStep) {
            diff = kMaxStep;
            run->isMoveRight = true;
            run->isMoveLeft = false;
        }
    } else {
        block();
    }
}

void Drag::movement() {
    GameManager* run = GameManager::instancerManager.get();
    engine::Transform& t = transform();
    const engine::Vec3 p = t.position();
    t.setPosition(p + (p + engine::Vec3(diff, 0, 0) - p) * kSideLerp);
    t.translate(t.forward() * (run->speedRun * world().deltaTime()));
}

void Drag::coast() {
    engine::Transform& t = transform();
    engine::Tween::moveZ(t, t.position().z + kCoastDistance, kCoastSeconds);
}

void Drag::normalStep() {
    engine::Input& input = world().system<engine::Input>();
    if (isFinishFlash && !isRun) {
        stopRunSound();
        isFinishFlash = false;
    }
    if (input.getMouseButtonUp(0)) {
        if (isRun) stopRunSound();
        isRun = false;
        coast();
    }
    if (input.getMouseButton(0)) {
        engine::Tween::killTweensOf(transform());
        if (!isRun)
            if (SoundManager* s = SoundManager::instance.get())
                s->runSound(typeAudioSource::audioSourceRun, typeAudioClip::audioClipRun);
        isRun = true;
        sidewaysRule();
        movement();
    }
}

void Drag::boostStep() {
    engine::Input& input = world().system<engine::Input>();
    if (input.getMouseButtonUp(0)) {
        block();
        isRun = false;
        coast();
    }
    if (input.getMouseButton(0)) {
        isRun = true;
        sidewaysRule();
    }
    movement();
}
