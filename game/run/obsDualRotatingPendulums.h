#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Two pendulums that take turns: each swings out and back, then the other.
class obsDualRotatingPendulums : public engine::Component {
public:
    engine::Ref<engine::GameObject> pendulums1;
    engine::Ref<engine::GameObject> pendulums2;

    void start() override { swingFirst(); }

    static void describe(engine::TypeBuilder<obsDualRotatingPendulums>& t);

private:
    void swingFirst();
    void swingSecond();
};
