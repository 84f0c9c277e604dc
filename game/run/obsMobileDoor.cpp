/*
 * Closes a pair of doors by firing the same animator trigger on each; a door without an animator
 * is skipped and the other still closes.
 */
#include "game/run/obsMobileDoor.h"

void obsMobileDoor::describe(engine::TypeBuilder<obsMobileDoor>& t) {
    t.field("aniDoorLeft", &obsMobileDoor::aniDoorLeft).field("aniDoorRight", &obsMobileDoor::aniDoorRight);
    t.op("closeDoor", &obsMobileDoor::closeDoor);
}

void obsMobileDoor::closeDoor() {
    if (auto* l = aniDoorLeft.get()) l->setTrigger("closeMobileDoor");
    if (auto* r = aniDoorRight.get()) r->setTrigger("closeMobileDoor");
}
