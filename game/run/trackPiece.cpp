/*
 * Finds the trackPiece an object belongs to by climbing from the object through its parents.
 */
#include "game/run/trackPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

trackPiece* trackPiece::of(engine::GameObject& o) {
    for (engine::Transform* at = &o.transform(); at; at = at->parent())
        if (auto* piece = at->gameObject().getComponent<trackPiece>()) return piece;
    return nullptr;
}
