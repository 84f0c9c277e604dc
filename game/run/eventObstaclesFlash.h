#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "game/run/flashMap.h"

// The boost pad as the obstacle set names it; the same behaviour.
class eventObstaclesFlash : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override { flashMap::takePad(*this, other); }

    static void describe(engine::TypeBuilder<eventObstaclesFlash>&) {}
};
