#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

class GameManager;

// The siege's outcome: two pools of hit points, the crowd's and the
// defenders', drained every 0.1 s by amounts from the balance table; after
// each drain enough members of that side die, picked at random, that the
// survivors match what is left. The first step that finds a side empty ends
// the battle. One per game scene; it keeps its pools between levels and
// recomputes them for each battle.
class eventBattleWithEnemyInCastle : public engine::Component {
public:
    static inline engine::InstanceSlot<eventBattleWithEnemyInCastle> instacne{engine::ClaimStep::WhenFirstEnabled};

    float allHpAlly = 0;
    float allHpEnemy = 0;
    float hpOneAlly = 0;
    float hpOneEnemy = 0;
    float saveHpBoss = 0; // the defenders' pool at the start: the boss bar's full length
    float saveHpAlly = 0; // the crowd's pool at the start
    int countAllyDie = 0;
    int countEnemyDie = 0;

    void start() override;

    // Called by the battle trigger: the battle starts after the formation walk
    // plus one second. Nothing on a bonus level (a gold chest in the level).
    void startBattle();
    // Fills the pools and starts the two repeating steps.
    void waitBattleAllyWithEnemy();
    void countDownBattleAlly();
    void countDownBattleEnemy();

    // Members left on a side whose pool is `pool` with `one` each: both
    // truncated toward zero first; 0 when one member's whole part is 0.
    static int aliveOf(float pool, float one);

    // The two steps are running for the level now played (the strength display reads it).
    bool running() const;
    // What each step takes from its pool.
    int lossAlly() const;
    int lossEnemy() const;

    static void describe(engine::TypeBuilder<eventBattleWithEnemyInCastle>& t);

private:
    // The level the battle was started for has been rebuilt: both steps cancelled.
    bool stale();
    // A side is empty: the crowd's win if it has members, both steps cancelled.
    bool endIfOver();
    void cancelSteps();

    engine::Ref<GameManager> m_run; // the level the battle belongs to
};
