/*
 * Plays the coin burst of the interface. Early calls create coins until the list holds a full
 * ring; later calls take the next ones from the list, switch them on and move them back to the
 * starting point. Either way each coin gets one flight sequence, which switches it off on arrival
 * so that it can be used again.
 */
#include "game/ui/PoolUIManager.h"

#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

void PoolUIManager::describe(engine::TypeBuilder<PoolUIManager>& t) {
    t.field("EndCoinPos", &PoolUIManager::EndCoinPos)
        .field("ParentUI", &PoolUIManager::ParentUI)
        .field("UiCoin", &PoolUIManager::UiCoin)
        .field("indexcoin", &PoolUIManager::indexcoin);
}

// Starts from the coin's current position, so callers must place it first. The scatter is up to
// 150 units each way in x and y, with z kept.
void PoolUIManager::flyHome(engine::GameObject& coin, float outMin, float outMax, float homeMin, float homeMax) {
    auto& rnd = world().random();
    engine::Transform& t = coin.transform();
    const engine::Vec3 p = t.position();
    const engine::Vec3 target(rnd.range(p.x - 150.0f, p.x + 150.0f), rnd.range(p.y - 150.0f, p.y + 150.0f), p.z);
    const float out = rnd.range(outMin, outMax);
    const float home = rnd.range(homeMin, homeMax);
    auto* end = EndCoinPos.get();
    // Without an end object the coin flies back to where it started.
    const engine::Vec3 endPos = end ? end->transform().position() : p;
    // The callback runs after the flight, when the coin may no longer exist, so it holds a Ref and
    // checks it.
    engine::Ref<engine::GameObject> coinRef(&coin);
    engine::Tween::sequence(world())
        .append(engine::Tween::moveTo(t, target, out).setEase(engine::Ease::OutBack))
        .append(engine::Tween::moveTo(t, endPos, home).setEase(engine::Ease::Linear))
        .appendCallback([coinRef] {
            if (auto* c = coinRef.get()) c->setActive(false);
        });
}

void PoolUIManager::AnimCoinUI(engine::Ref<engine::GameObject> Pos) {
    auto* from = Pos.get();
    if (!from) return;
    const engine::Vec3 start = from->transform().position();
    // With every coin created, three calls grow the list from 0 to 10, 20 and 30; the fourth is
    // the first to reuse coins.
    if (static_cast<int>(listUiCoin.size()) < kRing) {
        auto* tmpl = UiCoin.get();
        auto* parent = ParentUI.get();
        if (!tmpl) return;
        auto& content = world().system<engine::Content>();
        for (int i = 0; i < kPerCall; ++i) {
            engine::GameObject* coin = content.instantiate(*tmpl, parent ? &parent->transform() : nullptr);
            if (!coin) return;
            coin->setActive(true);
            coin->transform().setPosition(start);
            coin->transform().setRotation(engine::Quat(1, 0, 0, 0));
            listUiCoin.push_back(coin);
            flyHome(*coin, 0.2f, 0.5f, 0.2f, 1.0f);
        }
        return;
    }
    // indexcoin can also be set from content, so a value of 29 or more restarts at 0. From 0,
    // successive calls use slots 0-9, 10-19 and 20-29, then wrap.
    if (indexcoin >= kRing - 1) indexcoin = 0;
    for (int i = 0; i < kPerCall; ++i) {
        auto* coin = listUiCoin[static_cast<size_t>(indexcoin)].get();
        // Advanced before the null check, so a lost coin is skipped and does not hold up the ring.
        indexcoin = (indexcoin + 1) % kRing;
        if (!coin) continue;
        coin->setActive(true);
        coin->transform().setPosition(start);
        flyHome(*coin, 0.7f, 1.0f, 0.7f, 1.0f);
    }
}
