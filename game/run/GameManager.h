#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SingleInstance.h"
#include "game/core/typeBoss.h"

// The run's shared state and its end detector. Nothing clears its flags, so
// every level template brings a fresh one; `instancerManager` is the one of
// the level now built.
class GameManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GameManager> instancerManager{engine::ClaimStep::WhenCreated};

    bool isStartGame = false;
    bool isFlash = false;
    float speedRun = 0;
    engine::Ref<engine::GameObject> parentAllPlayer; // its child count is the crowd size
    engine::Ref<engine::GameObject> targetCameraFollow;
    bool isMoveLeft = false;
    bool isMoveRight = false;
    engine::Ref<engine::GameObject> playerDied;
    float timeBattle = 0;
    float timeSetUpBattle = 0;
    bool isBattle = false;
    engine::Ref<engine::GameObject> effectSpeed;
    float maxDistanceBullet = 0;
    bool isPlayerWin = false;
    bool isEnemyWin = false;
    bool isGiftBox = false;
    bool isDestroyGate = false;
    ::typeBoss typeBoss = ::typeBoss::Enemy;

    void awake() override;
    void start() override;
    void update() override;

    // A speed boost for infoPower.timeFlash seconds. A second boost during one
    // schedules a second end; the first end still ends the boost at its time.
    void flashMap();
    void flashEnd();
    // Shows the win or the lose panel 4 s later.
    void showHideWinLose(bool isWin);
    engine::Routine showHideWinLoseRoutine(bool isWin);
    // A loss in the castle battle: the lose sound at once, the celebration
    // and the camera pull-back after 2 s, the panel 4 s after that.
    engine::Routine waitLose();

    // Members of the crowd now (children of parentAllPlayer); 0 without one.
    int crowdCount() const;

    static void describe(engine::TypeBuilder<GameManager>& t);

private:
    bool isShowWinLose = false;
};
