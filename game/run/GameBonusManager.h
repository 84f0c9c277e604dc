#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/KeptStatic.h"

// The coin count of a bonus level: starts at the table's base each time the
// manager is shown, and every bonus coin touched adds one. The win panel of
// a bonus level pays it.
class GameBonusManager : public engine::Component {
public:
    static int allCointGet;

    void onEnable() override;

    static void describe(engine::TypeBuilder<GameBonusManager>&) {}
};

inline int GameBonusManager::allCointGet = engine::keep(GameBonusManager::allCointGet, 0, "GameBonusManager::allCointGet");
