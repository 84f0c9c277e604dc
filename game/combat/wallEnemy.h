#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// The trigger in front of a roadside enemy: the first crowd member through
// it is drawn out of the crowd into a duel with the enemy. Works once.
class wallEnemy : public engine::Component {
public:
    float distanceEnemyMove = 0;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<wallEnemy>& t);
};
