#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The enemy castle at the end of a normal level. For now it carries what the
// run reads (the end of the track, the battle anchors, the gate and the
// defenders' celebration); spawning and the siege build on it.
class castleManager : public engine::Component {
public:
    static engine::Ref<castleManager> instance;

    engine::Ref<engine::GameObject> allyAnchor;
    engine::Ref<engine::GameObject> enemyAnchor;
    engine::Ref<engine::GameObject> posSpawn;
    engine::Ref<engine::GameObject> posStartBattle; // where the track ends and the HUD's bar is full
    engine::Ref<engine::GameObject> gate;
    float distanceX = 0;
    float distanceZ = 0;
    engine::Action<> actionEnemyDance;

    void start() override { instance = this; }

    static void describe(engine::TypeBuilder<castleManager>& t);
};
