#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A killing hazard (saw, blade, spikes, a machine's dangerous part, a hole).
// Kills crowd members and waiting allies that touch it; a boosting crowd
// smashes it instead (`parent` is hidden), except a hole, which a boost
// simply crosses.
class eventObstacles : public engine::Component {
public:
    engine::Ref<engine::GameObject> parent;
    bool isHole = false;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<eventObstacles>& t);
};
