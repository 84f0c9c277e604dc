/*
 * Cycles a wall between two local positions, with up and down starting each other on completion.
 * An automatic wall enters the cycle at start; the others subscribe to the obsSpikesCouple hub and
 * enter it through moveUpNow when the hub's action is invoked.
 */
#include "game/run/obsSpikeWall.h"

#include "engine/tween/Tween.h"
#include "game/run/obsSpikesCouple.h"

void obsSpikeWall::describe(engine::TypeBuilder<obsSpikeWall>& t) {
    t.field("isAuto", &obsSpikeWall::isAuto).field("vectorUp", &obsSpikeWall::vectorUp).field("vectorDown", &obsSpikeWall::vectorDown);
    t.op("moveUpNow", &obsSpikeWall::moveUpNow);
}

void obsSpikeWall::start() {
    if (isAuto) {
        up(2.0f);
        return;
    }
    engine::Ref<obsSpikeWall> self(this);
    // The hub is looked up just this once, so a wall that finds none here stays unsubscribed.
    if (obsSpikesCouple* hub = obsSpikesCouple::instance.get())
        hub->actionAniSpikes.add(
            [self] {
                if (auto* m = self.get()) m->moveUpNow();
            },
            this);
}

void obsSpikeWall::onDestroy() {
    // Removes by owner, which matches the this passed to add in start.
    if (obsSpikesCouple* hub = obsSpikesCouple::instance.get()) hub->actionAniSpikes.removeOwner(this);
}

void obsSpikeWall::moveUpNow() { up(0.0f); }

void obsSpikeWall::up(float delay) {
    engine::Ref<obsSpikeWall> self(this);
    // A usual cycle lasts 4.2 s: 2 s wait, 0.2 s up, 1 s wait, 1 s down. moveUpNow skips the first
    // wait once, since down always passes 2 s.
    engine::Tween::localMove(transform(), vectorUp, 0.2f)
        .setDelay(delay)
        .setEase(engine::Ease::OutQuad)
        .onComplete([self] {
            if (auto* m = self.get()) m->down();
        });
}

void obsSpikeWall::down() {
    engine::Ref<obsSpikeWall> self(this);
    engine::Tween::localMove(transform(), vectorDown, 1.0f).setDelay(1.0f).onComplete([self] {
        if (auto* m = self.get()) m->up(2.0f);
    });
}

void obsSpikeWall::onDisable() { engine::Tween::rewindTweensOf(transform()); }
