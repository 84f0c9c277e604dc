/*
 * Turns the bar back and forth through two methods that start each other on completion. A full
 * cycle takes 6 s: a 1 s wait and a 2 s turn each way.
 */
#include "game/run/obsSpikeSpin.h"

#include "engine/tween/Tween.h"

void obsSpikeSpin::describe(engine::TypeBuilder<obsSpikeSpin>& t) { t.field("rotateDoor", &obsSpikeSpin::rotateDoor); }

void obsSpikeSpin::out() {
    engine::Ref<obsSpikeSpin> self(this);
    engine::Tween::localRotate(transform(), rotateDoor, 2.0f).setDelay(1.0f).onComplete([self] {
        if (auto* m = self.get()) m->back();
    });
}

void obsSpikeSpin::back() {
    engine::Ref<obsSpikeSpin> self(this);
    // The return goes to zero local rotation, not to whatever pose the bar had at start.
    engine::Tween::localRotate(transform(), engine::Vec3(0.0f), 2.0f).setDelay(1.0f).onComplete([self] {
        if (auto* m = self.get()) m->out();
    });
}

void obsSpikeSpin::onDisable() { engine::Tween::rewindTweensOf(transform()); }
