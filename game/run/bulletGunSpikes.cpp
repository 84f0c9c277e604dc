/*
 * Runs one spike's endless shot cycle with tweens: shoot moves it out, its completion calls
 * resetSpike, and that completion calls shoot again with a delay. The cycle begins when the
 * obsGunSpikes hub fires its action.
 */
#include "game/run/bulletGunSpikes.h"

#include "engine/tween/Tween.h"
#include "game/run/obsGunSpikes.h"

void bulletGunSpikes::describe(engine::TypeBuilder<bulletGunSpikes>& t) {
    t.field("vectorMove", &bulletGunSpikes::vectorMove);
    t.op("shootingNow", &bulletGunSpikes::shootingNow);
}

// The rest position must be recorded before any shot moves the spike. The hub is looked up once,
// here, so it has to exist by now for the spike to be subscribed.
void bulletGunSpikes::start() {
    posFirst = transform().localPosition();
    engine::Ref<bulletGunSpikes> self(this);
    if (obsGunSpikes* hub = obsGunSpikes::instance.get())
        hub->actionObsGunSpikes.add(
            [self] {
                if (auto* m = self.get()) m->shootingNow();
            },
            this);
}

void bulletGunSpikes::onDestroy() {
    if (obsGunSpikes* hub = obsGunSpikes::instance.get()) hub->actionObsGunSpikes.removeOwner(this);
}

void bulletGunSpikes::shootingNow() { shoot(0.0f); }

void bulletGunSpikes::shoot(float delay) {
    engine::Ref<bulletGunSpikes> self(this);
    // A later round takes the 2.0 s delay plus 0.2 s of flight, hence 2.2 s between shots.
    engine::Tween::localMove(transform(), vectorMove, 0.2f).setDelay(delay).onComplete([self] {
        if (auto* m = self.get()) m->resetSpike();
    });
}

void bulletGunSpikes::resetSpike() {
    engine::Ref<bulletGunSpikes> self(this);
    engine::Tween::localMove(transform(), posFirst, 0.0f).onComplete([self] {
        if (auto* m = self.get()) m->shoot(2.0f);
    });
}

void bulletGunSpikes::onDisable() { engine::Tween::rewindTweensOf(transform()); }
