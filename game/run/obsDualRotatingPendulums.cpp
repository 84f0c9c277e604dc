/*
 * Alternates two pendulums through completion callbacks: swingFirst hands over to swingSecond,
 * which hands back, so the swings do not overlap. If a pendulum is missing when its turn comes,
 * the chain ends there.
 */
#include "game/run/obsDualRotatingPendulums.h"

#include "engine/tween/Tween.h"

void obsDualRotatingPendulums::describe(engine::TypeBuilder<obsDualRotatingPendulums>& t) {
    t.field("pendulums1", &obsDualRotatingPendulums::pendulums1).field("pendulums2", &obsDualRotatingPendulums::pendulums2);
}

void obsDualRotatingPendulums::swingFirst() {
    engine::GameObject* p = pendulums1.get();
    if (!p) return;
    engine::Ref<obsDualRotatingPendulums> self(this);
    // Two Yoyo loops make one swing: 1 s out to -50 degrees and 1 s back, with the handover after
    // both. A full round of the pair takes 4 s.
    engine::Tween::localRotate(p->transform(), engine::Vec3(0, 0, -50), 1.0f)
        .setLoops(2, engine::LoopType::Yoyo)
        .onComplete([self] {
            if (auto* m = self.get()) m->swingSecond();
        });
}

void obsDualRotatingPendulums::swingSecond() {
    engine::GameObject* p = pendulums2.get();
    if (!p) return;
    engine::Ref<obsDualRotatingPendulums> self(this);
    engine::Tween::localRotate(p->transform(), engine::Vec3(0, 0, 50), 1.0f)
        .setLoops(2, engine::LoopType::Yoyo)
        .onComplete([self] {
            if (auto* m = self.get()) m->swingFirst();
        });
}
