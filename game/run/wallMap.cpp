#include "game/run/wallMap.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/run/Drag.h"

void wallMap::onCollisionEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The side is read off the member's point nearest the wall: the track's
    // centre line is x = 0, and exactly 0 counts as the left.
    const engine::Vec3 p = other.closestPoint(transform().position());
    if (p.x > 0) {
        engine::Log::info("CHAMPHAI");
        Drag::isDragRight = false;
        Drag::isDragLeft = true;
    } else {
        engine::Log::info("CHAMTRAI");
        Drag::isDragLeft = false;
        Drag::isDragRight = true;
    }
}
