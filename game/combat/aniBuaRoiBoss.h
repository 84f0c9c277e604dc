#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The build item a defeated boss drops: each time it is shown it appears at
// the boss, plays "Run", refreshes the run screen's counter and hides 3 s later.
class aniBuaRoiBoss : public engine::Component {
public:
    engine::Ref<engine::Animator> ani;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<aniBuaRoiBoss>& t);
};
