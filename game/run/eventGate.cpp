#include "game/run/eventGate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"

void eventGate::describe(engine::TypeBuilder<eventGate>&) {}

void eventGate::onTriggerEnter(engine::Collider& other) {
    if (isDestroy || !other.gameObject().compareTag("bulletPlayer")) return;
    GameManager* run = GameManager::instancerManager.get();
    if (!run || !run->isDestroyGate) return;
    // Nobody to bring the gate down (no castle): a later shot tries again.
    if (runEvents::gateReached.empty()) return;
    isDestroy = true;
    runEvents::gateReached.invoke();
}
