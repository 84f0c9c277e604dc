/*
 * Swings two door leaves with one tween each, both started together and given the same duration.
 */
#include "game/run/obsSpikesDoor.h"

#include "engine/tween/Tween.h"

void obsSpikesDoor::describe(engine::TypeBuilder<obsSpikesDoor>& t) {
    t.field("doorLeft", &obsSpikesDoor::doorLeft)
        .field("doorRight", &obsSpikesDoor::doorRight)
        .field("rotateDoor", &obsSpikesDoor::rotateDoor);
    t.op("openDoor", &obsSpikesDoor::openDoor);
}

void obsSpikesDoor::openDoor() {
    if (engine::GameObject* l = doorLeft.get()) engine::Tween::localRotate(l->transform(), rotateDoor, 1.0f);
    // The negated angles mirror the left leaf: a rotateDoor of (0, 90, 0) gives the right one (0,
    // -90, 0).
    if (engine::GameObject* r = doorRight.get()) engine::Tween::localRotate(r->transform(), -rotateDoor, 1.0f);
}
