#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
    // Optional: the building's model on the map, whose child "Plot" (a bare
    // foundation) shows while unbuilt and "Level<i>" at level i; with one the
    // flat picture stays hidden. And the line under its name: the price to
    // build, or the level reached.
    engine::Ref<engine::GameObject> modelConstruction;
    engine::Ref<engine::Text> txtStateConstruction;

    static void describe(engine::TypeBuilder<dataConstruction>& t) {
        t.field("type", &dataConstruction::type)
            .field("maxLevel", &dataConstruction::maxLevel)
            .field("itemUpgrade", &dataConstruction::itemUpgrade)
            .field("coinSpawn", &dataConstruction::coinSpawn)
            .field("sprConstruction", &dataConstruction::sprConstruction)
            .field("sprIconConstruction", &dataConstruction::sprIconConstruction)
            .field("spriteRendererConstruction", &dataConstruction::spriteRendererConstruction)
            .field("coinMax", &dataConstruction::coinMax)
            .field("modelConstruction", &dataConstruction::modelConstruction)
            .field("txtStateConstruction", &dataConstruction::txtStateConstruction);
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
