/*
 * Turns one pointer into the crowd's run. Each frame update() checks the run's flags in
 * GameManager, then hands the frame to normalStep() or, during a boost, to boostStep(). Both ask
 * releaseStops() whether the run ends, then steer with sidewaysRule() and advance with movement();
 * the sideways step passes between those two in diff.
 */
#include "game/run/Drag.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/view/Screen.h"
#include "game/core/Accessibility.h"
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

bool Drag::running(engine::World& world) {
    if (world.system<engine::Input>().getMouseButton(0)) return true;
    const Drag* d = instance.get();
    return d && d->tapRun;
}

// Call it once per frame: a tap flips tapRun, so a second call on the same release would flip it
// back.
bool Drag::releaseStops() {
    engine::Input& input = world().system<engine::Input>();
    if (!input.getMouseButtonUp(0)) return false;
    if (!accessibility::tapToRun()) return true;
    const engine::Vec2 moved = input.releasePosition() - input.pressPosition();
    const engine::Screen* screen = world().findSystem<engine::Screen>();
    // At a width of 1080 the slop is 27, so a release 20 across and 15 up from the press (400 +
    // 225 = 625, under 729) still counts as a tap.
    const float slop = kTapSlopWidths * static_cast<float>(screen ? screen->width() : 1080);
    const bool tap = moved.x * moved.x + moved.y * moved.y <= slop * slop &&
                     world().time() - m_pressTime <= kTapSeconds + 1e-7;
    if (!tap) return !tapRun; // a drag's release: the run goes on if a tap began it
    tapRun = !tapRun;
    return !tapRun;
}

void Drag::update() {
    // Taken before the checks below, so a press made before the run starts is timed from its own
    // moment.
    if (world().system<engine::Input>().getMouseButtonDown(0)) m_pressTime = world().time();
    GameManager* run = GameManager::instancerManager.get();
    if (!run || run->isBattle || !run->isStartGame || run->isEnemyWin) {
        if (auto* body = rb.get()) body->sleep();
        stopRunSound();
        // Otherwise a run begun by a tap would resume by itself once these conditions clear.
        tapRun = false;
        return;
    }
    if (run->isFlash) {
        boostStep();
        // boostStep() clears isRun on release but leaves the sound alone; this flag has
        // normalStep() stop it after the boost.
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

// Needs a GameManager; update() has already returned when there is none.
void Drag::sidewaysRule() {
    GameManager* run = GameManager::instancerManager.get();
    engine::Input& input = world().system<engine::Input>();
    // A run kept by a tap steers only while a finger drags (a hovering mouse does not).
    diff = input.getMouseButton(0) ? input.getAxis("Mouse X") * kAxisToStep : 0.0f;
    if (diff < 0) {
        if (!isDragLeft) {
            block();
            return;
        }
        isDragRight = true; // leaving a right wall frees the right side again
        // An axis of -3 gives -1.5, which is capped to -1.1 and sets the left flag; an axis of -1
        // gives -0.5 and leaves both flags as they were.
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
    // At the cap this moves 1.1 * 0.27 = 0.297 units sideways in a frame.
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
    // Asked before the movement below, so a tap that turns tapRun on moves the crowd in this same
    // frame.
    if (releaseStops()) {
        if (isRun) stopRunSound();
        isRun = false;
        coast();
    }
    if (input.getMouseButton(0) || tapRun) {
        // A coast still under way would go on writing z against movement().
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
    if (releaseStops()) {
        block();
        isRun = false;
        coast();
    }
    if (input.getMouseButton(0) || tapRun) {
        isRun = true;
        sidewaysRule();
    }
    // Outside the condition, since a boost needs no finger; block() has set diff to 0 on a
    // stopping release, so the crowd then runs straight.
    movement();
}
