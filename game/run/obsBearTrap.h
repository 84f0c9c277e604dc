#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// A bear trap: its jaws snap shut ("flap") on each crowd member that steps
// in, and it stays armed for the next. Waiting allies pass it; a boosting
// crowd smashes it.
class obsBearTrap : public engine::Component {
public:
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Animator> aniFlap;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<obsBearTrap>& t);
};
