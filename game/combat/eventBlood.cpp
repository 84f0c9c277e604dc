/*
 * Times a splash from its activation, then pools it, or only deactivates it without a pool.
 */
#include "game/combat/eventBlood.h"

#include "game/core/poolManager.h"

void eventBlood::onEnable() {
    invoke("coolBlood", kShowSeconds, [this] {
        if (poolManager* pool = poolManager::Instance()) pool->coolObject(&gameObject(), PoolObjectType::Blood);
        else gameObject().setActive(false);
    });
}
