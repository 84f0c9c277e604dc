#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/construction/typeConstruction.h"

// One building of the construction scene, by level: prices in build items
// (entry 0 builds it, entry i goes from level i - 1 to i), coins added per
// production step, the castle's storage cap, and its pictures.
struct dataConstruction {
    typeConstruction type = typeConstruction::Castle;
    int maxLevel = 1;
    std::vector<int> itemUpgrade;
    std::vector<int> coinSpawn;
    std::vector<engine::SpriteName> sprConstruction;
    std::vector<engine::SpriteName> sprIconConstruction;
    engine::Ref<engine::Image> spriteRendererConstruction; // its first child marks the build effect's spot
    std::vector<int> coinMax; // read from the castle's row only

    static void describe(engine::TypeBuilder<dataConstruction>& t) {
        t.field("type", &dataConstruction::type)
            .field("maxLevel", &dataConstruction::maxLevel)
            .field("itemUpgrade", &dataConstruction::itemUpgrade)
            .field("coinSpawn", &dataConstruction::coinSpawn)
            .field("sprConstruction", &dataConstruction::sprConstruction)
            .field("sprIconConstruction", &dataConstruction::sprIconConstruction)
            .field("spriteRendererConstruction", &dataConstruction::spriteRendererConstruction)
            .field("coinMax", &dataConstruction::coinMax);
    }
};

// The run scene's copy of a building's prices, laid out as itemUpgrade.
struct dataPriceConstruction {
    typeConstruction type = typeConstruction::Castle;
    std::vector<int> itemUpgrade;

    static void describe(engine::TypeBuilder<dataPriceConstruction>& t) {
        t.field("type", &dataPriceConstruction::type).field("itemUpgrade", &dataPriceConstruction::itemUpgrade);
    }
};
