#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "game/run/typeButtonObs.h"

// A button on the road: the first crowd member on it sets its machine off;
// its box collider goes off with that, so it fires once.
class onTriggerButton : public engine::Component {
public:
    typeButtonObs type = typeButtonObs::Flap;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<onTriggerButton>& t) { t.field("type", &onTriggerButton::type); }
};
