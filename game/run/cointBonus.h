#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// One small coin of a bonus level, on a trigger under the coin's model: the
// first crowd member through it takes it (the model is hidden) for one coin.
class cointBonus : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<cointBonus>&) {}
};
