#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"

// The crowd's battle mover, on the object that carries the crowd (its second
// child marks the crowd's formation anchor). It carries the crowd to its
// battle line, lines the members up and moves the battle camera. Its clock
// and counters are never reset: each level brings a fresh one.
class moveBattle : public engine::Component {
public:
    static inline engine::InstanceSlot<moveBattle> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::GameObject> parentAlly;
    engine::Ref<engine::GameObject> targetCameraFollow;
    engine::Ref<engine::GameObject> poscameraBattle; // its local position is the camera target's in battle
    float distanceX = 0;
    float distanceZ = 0;
    float timer = 0;   // approach clock, seconds
    float percent = 0; // timer / GameManager.timeBattle
    engine::Vec3 start{0};
    engine::Vec3 Point{0};
    engine::Vec3 Difference{0};

    // Claims `instance` at its first frame (the approach's start point holds
    // the name that the first-frame step would otherwise have).
    void awake() override;
    void update() override;
    void onDestroy() override;

    // Carries the crowd in a straight line to posEnd over GameManager.timeBattle
    // seconds, one step a frame, and sets the battle flag at its first step.
    engine::Routine moveToCastle(engine::Vec3 posEnd);
    // The castle's defenders, the camera and the crowd go to their battle places.
    void setUpBattle();
    // The camera target pulls back at the end of a castle battle: local (0, -12, +15).
    void moveCameraWinLoseBattle();
    // The camera target drops when the gold chest opens: local (0, -12, 0).
    void moveCameraWinCoin();

    static void describe(engine::TypeBuilder<moveBattle>& t);

private:
    int indexRatio = 0;
    int indexZ = 0;
    int indexX = 0;
    engine::Vec3 posBattle{0};
    bool m_claimed = false;
};
