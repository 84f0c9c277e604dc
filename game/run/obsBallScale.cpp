/*
 * Runs a repeating scale cycle in which each tween's completion starts the other: up to 1.5, then
 * down to 0.5, each 2 s long after a 1 s delay.
 */
#include "game/run/obsBallScale.h"

#include "engine/tween/Tween.h"

void obsBallScale::grow() {
    // The callback checks a Ref instead of using this, so a tween that completes after the
    // component is gone does nothing.
    engine::Ref<obsBallScale> self(this);
    engine::Tween::scaleTo(transform(), 1.5f, 2.0f)
        .setDelay(1.0f)
        .setEase(engine::Ease::InOutElastic)
        .onComplete([self] {
            if (auto* m = self.get()) m->shrink();
        });
}

void obsBallScale::shrink() {
    engine::Ref<obsBallScale> self(this);
    engine::Tween::scaleTo(transform(), 0.5f, 2.0f)
        .setDelay(1.0f)
        .setEase(engine::Ease::InOutElastic)
        .onComplete([self] {
            if (auto* m = self.get()) m->grow();
        });
}

// Hidden (smashed by a boost) it rests in its start pose.
void obsBallScale::onDisable() { engine::Tween::rewindTweensOf(transform()); }
