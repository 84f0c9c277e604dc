#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// A jump pad: every crowd member that crosses it jumps; the pad stays.
class eventObstaclesJump : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventObstaclesJump>&) {}
};
