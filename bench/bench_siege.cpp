// One frame of the castle siege at its busiest: 150 crowd members in their
// rows against 40 defenders, both sides shooting for show, the pooled hit
// points ticking every 0.1 s, with every subsystem stepping and no window.
// Reports the time per 60 Hz frame and the heap allocations per frame once
// the battle runs (the target is none).
#include <benchmark/benchmark.h>

#include "CountingAllocator.h"
#include "CrowdScene.h"
#include "game/core/infoPower.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"
#include "game/siege/infoEnemyCastle.h"
#include "game/siege/moveBattle.h"

namespace {

constexpr int kDefenders = 40;

// The crowd scene carried to the castle and lined up against a full castle.
struct SiegeScene {
    CrowdScene crowd;
    eventBattleWithEnemyInCastle* battle = nullptr;
    engine::GameObject* spawn = nullptr;
    std::string error;

    // deep: pools so deep that nobody falls (the steady frame); otherwise the
    // scene's balance, where a member or a defender falls every second or so.
    bool build(bool deep) {
        if (!crowd.build(true)) {
            error = crowd.error;
            return false;
        }
        engine::World& w = crowd.app->world();
        castleManager* castle = castleManager::instance.get();
        moveBattle* mover = moveBattle::instance.get();
        battle = eventBattleWithEnemyInCastle::instacne.get();
        infoPower* power = infoPower::instance.get();
        if (!castle || !mover || !battle || !power) {
            error = "no castle, battle mover, battle or balance table";
            return false;
        }
        // Pools deep enough that nobody falls while the frames are measured:
        // the steady frame of the battle, not its end.
        if (deep)
            for (auto& row : power->listInfoPower) {
                row.hpBase = 1e7f;
                row.rateLevelUpHp = 0;
            }
        spawn = castle->posSpawn.get();
        const auto& prefab = infoEnemyCastle::instance->prbEnemyCastle;
        while (static_cast<int>(spawn->transform().childCount()) < kDefenders)
            w.system<engine::Content>().instantiate(prefab, &spawn->transform());
        // Put there by hand: the triggers stay out of it.
        for (const char* trigger : {"ApproachTrigger", "BattleTrigger"})
            if (auto* t = castle->transform().find(trigger)) t->gameObject().setActive(false);
        GameManager* run = GameManager::instancerManager.get();
        run->isBattle = true;
        crowd.carrier->transform().setPosition(castle->allyAnchor->transform().position());
        mover->setUpBattle();
        battle->startBattle();
        // The formation walk, the second before the battle, and ticks enough
        // that every pooled splash has played once (a first play sizes its lists).
        for (int i = 0; i < 60 * 15; ++i) step();
        if (!battle->isInvoking("countDownBattleAlly")) {
            error = "the battle is not ticking";
            return false;
        }
        return true;
    }

    void step() { crowd.app->step(1.0 / 60.0); }
};

void siegeFrames(benchmark::State& state, bool deep) {
    SiegeScene scene;
    if (!stepCountingAllocations(state, scene, deep)) return;
    state.counters["members"] = static_cast<double>(GameManager::instancerManager->crowdCount());
    state.counters["defenders"] = static_cast<double>(scene.spawn->transform().childCount());
    state.counters["blood"] = static_cast<double>(
        poolManager::Instance()->getPoolByType(PoolObjectType::Blood)->contaier->transform().childCount());
    state.counters["ticking"] = scene.battle->isInvoking("countDownBattleAlly") ? 1 : 0;
}
void BM_SiegeFrame(benchmark::State& state) { siegeFrames(state, true); }
BENCHMARK(BM_SiegeFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// 20 s of the battle as the scene tunes it: about 200 ticks, members and
// defenders falling as the pools drain (the battle lasts 36 s).
void BM_SiegeFrameWithDeaths(benchmark::State& state) { siegeFrames(state, false); }
BENCHMARK(BM_SiegeFrameWithDeaths)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

BENCHMARK_MAIN();
