#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"

// A castle defender: walks to its battle slot, shoots random crowd members
// until the siege's pooled hit points kill it, and dances if the crowd loses.
// It keeps no hit points of its own.
class enemyCastle : public engine::Component {
public:
    engine::Ref<engine::Animator> ani;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::GameObject> shooting; // carries the gun; crowd guns aim here
    int indexEnemy = 0;                       // crowd child last chosen as target

    void onEnable() override;

    // Walks (world position) to the slot over GameManager.timeSetUpBattle, then opens fire.
    void moveSetUpBattle(engine::Vec3 posBattle);
    // Picks a random crowd member and aims the gun at it; nothing without a crowd.
    void battleCastle();
    void danceAni();
    // Leaves the defender holder at once; inactive 1 s later.
    void eventDied();

    static void describe(engine::TypeBuilder<enemyCastle>& t);

private:
    void waitDied();
};
