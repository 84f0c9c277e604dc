#pragma once
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/view/MaterialSwitcher.h"
#include "game/run/crowdMember.h"

// The player character, the first member of the crowd. The crowd carrier
// moves it; here it runs and leans with the steering, wears its hat and
// skin, jumps, dies, dances, and is made fresh for each further level.
class playerManager : public engine::Component, public crowdMember {
public:
    static inline engine::InstanceSlot<playerManager> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Animator> aniPlayer;
    bool isDied = false;
    float distanceWithEnemy = 0;
    engine::Ref<engine::GameObject> shooting;
    int indexEnemy = 0;
    bool isWin = false;
    engine::Ref<engine::GameObject> parentHat; // child i is the model of hat id i
    engine::Action<> actionAniWin;
    engine::Action<> actionAniDance;
    std::vector<std::string> materialsSkins; // material names by skin id
    engine::Ref<engine::MaterialSwitcher> skinnedMeshPlayer;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void eventDied() override;
    void stateJump() override;
    // Leaves the crowd, walks up to the roadside enemy and duels it: both die 1 s after arrival.
    void moveToEnemy(engine::Vec3 posEnemy, float distanceEnemyMove, engine::GameObject* enemy);
    void moveSetUpBattle(engine::Vec3 posBattle);
    void battleCastle();
    void winAni();
    void destroyCastle();
    void danceAni();
    void aniUpgrate();
    // A fresh character for a further level; the parent stays.
    void resetState();
    // Shows child idHat of parentHat only (an id outside hides every hat).
    void updateHat(int idHat);
    // Body material = materialsSkins[idSkins].
    void updateSkins(int idSkins);

    static void describe(engine::TypeBuilder<playerManager>& t);

private:
    void waitDied();
};
