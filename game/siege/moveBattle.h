#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The crowd's battle mover. For now it holds the battle camera moves that the
// end of a run uses; the approach and the formations build on it.
class moveBattle : public engine::Component {
public:
    static engine::Ref<moveBattle> instance;

    engine::Ref<engine::GameObject> parentAlly;
    engine::Ref<engine::GameObject> targetCameraFollow;
    engine::Ref<engine::GameObject> poscameraBattle;
    float distanceX = 0;
    float distanceZ = 0;

    void start() override { engine::claimInstance(instance, this); }

    // The camera target pulls back at the end of a castle battle: local (0, -12, +15).
    void moveCameraWinLoseBattle();
    // The camera target drops when the gold chest opens: local (0, -12, 0).
    void moveCameraWinCoin();

    static void describe(engine::TypeBuilder<moveBattle>& t);
};
