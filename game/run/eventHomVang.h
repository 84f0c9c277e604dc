#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The gold chest at the end of a bonus level. For now it carries what the run
// reads (the end of the track and the battle anchor); the chest's burst builds on it.
class eventHomVang : public engine::Component {
public:
    static engine::Ref<eventHomVang> instance;

    engine::Ref<engine::GameObject> posFirstCoint;
    engine::Ref<engine::GameObject> posStartBattle; // where the track ends and the HUD's bar is full
    engine::Ref<engine::GameObject> allyAnchor;
    engine::Ref<engine::GameObject> hom;

    void start() override { engine::claimInstance(instance, this); }

    static void describe(engine::TypeBuilder<eventHomVang>& t);
};
