#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// Hit-point levels of the five boss kinds, mirrored from the store.
class infoBoss : public engine::Component {
public:
    static int levelUpHPBossBazoka;
    static int levelUpHPBossGatling;
    static int levelUpHPBossBoom;
    static int levelUpHPBossWitch;
    static int levelUpHPBossArcher;

    void awake() override { load(); }
    static void load();

    static void describe(engine::TypeBuilder<infoBoss>&) {}
};
