#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "engine/particles/ParticleEmitter.h"

// The enemy castle at the end of a normal level: it fills itself with the
// level's defenders or boss, lines them up for the siege, and plays the win
// once the gate is hit.
class castleManager : public engine::Component {
public:
    static inline engine::InstanceSlot<castleManager> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::GameObject> allyAnchor;     // the crowd's battle line (the approach's end)
    engine::Ref<engine::GameObject> enemyAnchor;    // centre of the defenders' first row
    engine::Ref<engine::GameObject> posSpawn;       // parent of the defenders; its child count is who is left
    engine::Ref<engine::GameObject> posStartBattle; // where the track ends and the HUD's bar is full
    float distanceX = 0;
    float distanceZ = 0;
    engine::Ref<engine::GameObject> fxWinning; // every child shows on a win
    engine::Ref<engine::GameObject> gate;
    engine::Ref<engine::ParticleEmitter> fxGate;
    // The defenders' celebration: each adds itself when it becomes active;
    // the run controller invokes it on a loss in the battle.
    engine::Action<> actionEnemyDance;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void update() override;

    // Spawns the row's defenders or boss under posSpawn; once, when first enabled.
    void loadEnemy();
    // Sends every child of posSpawn to its slot in the defenders' formation.
    void setUpEnemyBattle();
    // The win: 2 s, the gate falls; 1 s, fireworks; 1 s, the dance and the
    // win panel 4 s later.
    engine::Routine winCastle();

    // Slot of member i of a formation of rows of seven (centre, left 1,
    // right 1, ... right 3, steps of dx), rows stepping back by dz along -z
    // from `anchor`; y is the member's own. The counters carry from call to
    // call and start at 0 once per formation.
    static engine::Vec3 formationSlot(int i, const engine::Vec3& anchor, float y, float dx, float dz,
                                      int& indexRatio, int& indexZ, int& indexX);

    static void describe(engine::TypeBuilder<castleManager>& t);

private:
    int indexRatio = 0; // formation counters: never reset within a level
    int indexZ = 0;
    int indexX = 0;
    engine::Vec3 posBattle{0};
};
