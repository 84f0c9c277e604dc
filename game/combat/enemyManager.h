#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"

// A roadside enemy in its wall: steps out toward the crowd member its
// trigger drew, shoots it for a second, and dies with it.
class enemyManager : public engine::Component {
public:
    float distanceMove = 0;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Animator> aniEnemy;
    engine::Ref<engine::GameObject> shooting;

    // Starts the step out (local z − distanceMove over 1 s); returns its length.
    float moveZ();
    void eventDied();

    static void describe(engine::TypeBuilder<enemyManager>& t);

private:
    void waitDied();
};
