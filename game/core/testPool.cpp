/*
 * Borrows one player bullet from the pool on a click and schedules its return.
 */
#include "game/core/testPool.h"

#include "game/core/poolManager.h"

void testPool::describe(engine::TypeBuilder<testPool>& t) {
    t.field("transformTest", &testPool::transformTest);
    t.op("click", &testPool::click);
}

void testPool::click() {
    poolManager* pool = poolManager::Instance();
    engine::GameObject* at = transformTest.get();
    if (!pool || !at) return;
    engine::GameObject* bullet = pool->getPoolObject(PoolObjectType::BulletPlayer);
    if (!bullet) return;
    // Placed while still inactive, so it does not appear at the spot where it was last used.
    bullet->transform().setPosition(at->transform().position());
    bullet->setActive(true);
    engine::Ref<engine::GameObject> shown = bullet;
    invoke("giveBack", 2.0, [shown] {
        // The pool is looked up again when the timer fires, not captured at the click.
        if (poolManager* p = poolManager::Instance()) p->coolObject(shown.get(), PoolObjectType::BulletPlayer);
    });
}
