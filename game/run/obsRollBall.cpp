/*
 * Records the path as world positions at start, then rolls the ball along it on the first "Player"
 * contact and hides the ball at the end. isRoll is never cleared, so later contacts are ignored.
 */
#include "game/run/obsRollBall.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

void obsRollBall::describe(engine::TypeBuilder<obsRollBall>& t) {
    t.field("ball", &obsRollBall::ball).field("pathTransform", &obsRollBall::pathTransform);
    t.rule([](const obsRollBall& b, engine::RuleReport& r) {
        if (b.pathTransform.size() != kPathPoints)
            r.fail("pathTransform", "exactly " + std::to_string(kPathPoints) + " path points, got " +
                                        std::to_string(b.pathTransform.size()));
    });
}

void obsRollBall::start() {
    path.clear();
    // Positions are copied, so moving the points later does not change the roll. An empty
    // reference is skipped, which shortens the path.
    for (auto& p : pathTransform)
        if (engine::GameObject* o = p.get()) path.push_back(o->transform().position());
}

void obsRollBall::onTriggerEnter(engine::Collider& other) {
    if (isRoll || !other.gameObject().compareTag("Player")) return;
    engine::GameObject* b = ball.get();
    if (!b) return;
    // Set only after the ball is found, so a contact without a ball does not use up the roll.
    isRoll = true;
    engine::Ref<engine::GameObject> rolled(b);
    engine::Tween::path(b->transform(), path, kRollSeconds, 10).onComplete([rolled] {
        if (auto* o = rolled.get()) o->setActive(false);
    });
}
