#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/view/MaterialSwitcher.h"
#include "game/run/crowdMember.h"

// A character waiting on the track. The first crowd member to touch it makes
// it join: from then on it runs, jumps, duels, fights and dances as the
// player character does.
class allyPlayer : public engine::Component, public crowdMember {
public:
    engine::Ref<engine::Animator> aniPlayer;
    engine::Ref<engine::CapsuleCollider> capsule;
    bool isAllyPlayer = false;
    float distanceWithEnemy = 0;
    bool isDied = false;
    engine::Ref<engine::GameObject> shooting;
    int indexEnemy = 0;
    bool isWin = false;
    engine::Ref<engine::MaterialSwitcher> skinnedMeshAlly;

    void update() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    void eventDied() override;
    void stateJump() override;
    void moveToEnemy(engine::Vec3 posEnemy, float distanceEnemyMove, engine::GameObject* enemy);
    void moveSetUpBattle(engine::Vec3 posBattle);
    void battleCastle();
    void winAni();
    void destroyCastle();
    void danceAni();

    static void describe(engine::TypeBuilder<allyPlayer>& t);

private:
    void join();
    void waitDied();
    void unsubscribe();
};
