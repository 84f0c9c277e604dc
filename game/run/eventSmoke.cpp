/*
 * Returns the smoke to its pool kShowSeconds after each enable, or just deactivates it when there
 * is no pool.
 */
#include "game/run/eventSmoke.h"

#include "game/core/poolManager.h"

void eventSmoke::onEnable() {
    invoke("coolSmoke", kShowSeconds, [this] {
        if (poolManager* pool = poolManager::Instance())
            pool->coolObject(&gameObject(), PoolObjectType::Clouds_FX);
        else
            gameObject().setActive(false);
    });
}
