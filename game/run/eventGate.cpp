#include "game/run/eventGate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/run/GameManager.h"
#include "game/siege/castleManager.h"

void eventGate::describe(engine::TypeBuilder<eventGate>&) {}

void eventGate::onTriggerEnter(engine::Collider& other) {
    if (isDestroy || !other.gameObject().compareTag("bulletPlayer")) return;
    GameManager* run = GameManager::instancerManager.get();
    if (!run || !run->isDestroyGate) return;
    castleManager* castle = castleManager::instance.get();
    if (!castle) return;
    isDestroy = true;
    // The sequence runs on the castle: it hides the gate, and a hidden
    // object's sequences stop, so run on the gate it would end there.
    castle->startCoroutine(castle->winCastle());
}
