/*
 * Swings the pivot between two set rotations, with down and up each starting the other when its 2
 * s tween completes. A missing pivot at the start of either stroke ends the cycle.
 */
#include "game/run/obsHammer.h"

#include "engine/tween/Tween.h"

void obsHammer::describe(engine::TypeBuilder<obsHammer>& t) {
    t.field("pivotHammer", &obsHammer::pivotHammer)
        .field("vectorRotateDown", &obsHammer::vectorRotateDown)
        .field("vectorRotateUp", &obsHammer::vectorRotateUp);
}

void obsHammer::down() {
    engine::GameObject* pivot = pivotHammer.get();
    if (!pivot) return;
    engine::Ref<obsHammer> self(this);
    // Only the downstroke has the bounce easing; the lift sets none.
    engine::Tween::localRotate(pivot->transform(), vectorRotateDown, 2.0f)
        .setEase(engine::Ease::OutBounce)
        .onComplete([self] {
            if (auto* m = self.get()) m->up();
        });
}

void obsHammer::up() {
    engine::GameObject* pivot = pivotHammer.get();
    if (!pivot) return;
    engine::Ref<obsHammer> self(this);
    engine::Tween::localRotate(pivot->transform(), vectorRotateUp, 2.0f).onComplete([self] {
        if (auto* m = self.get()) m->down();
    });
}

void obsHammer::onDisable() {
    // The tweens run on the pivot's transform, not on this component's own, so the rewind has to
    // target the pivot.
    if (engine::GameObject* pivot = pivotHammer.get()) engine::Tween::rewindTweensOf(pivot->transform());
}
