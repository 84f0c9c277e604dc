#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The player's counters, mirrored from the progress store. Loaded when the
// component wakes; every writer stores its key in the same step
// (profile::set).
class infoPlayer : public engine::Component {
public:
    static inline engine::InstanceSlot<infoPlayer> instance{engine::ClaimStep::WhenCreated, engine::Duplicate::RemoveSelf, engine::Lifetime::AcrossScenes};

    static int level;
    static int cointPlayer;
    static int levelUpHP; // levelUpDame + levelUpArmor; never stored
    static int levelUpHPEnemy;
    static int levelMinusHp;
    static int levelUpDame;
    static int levelUpArmor;
    static int saveLevelBonus;
    static int indexLevelBonus;
    static int indexGiftDaily;
    static int hatSelect;
    static int skinSelect;
    static int gunSelect;
    static int indexProcess;
    static int processNow;
    static int levelUpMoney;
    static int key;
    static int saveLevelMax;
    static int saveLevelLoadMax;
    static int onOffSound;
    static int isRate;
    static int countItemBuild;
    static int countConstructionBuild;
    static int indexLevelWhenMax;

    void awake() override;

    // Reads every counter from the store (the profile table, game/core/Profile.h).
    // Writers change a counter with profile::set, which writes its key too.
    static void load();

    static void describe(engine::TypeBuilder<infoPlayer>&) {}
};
