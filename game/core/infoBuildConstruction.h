/*
 * Exposes building levels and built flags as statics, readable without a component at hand. Each
 * wake reloads them from the store, so a change must go through profile::set or the next wake
 * loses it.
 */
#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// Levels and built flags of the construction scene's buildings.
class infoBuildConstruction : public engine::Component {
public:
    static int levelBuildCastle;
    static int levelBuildMarket;
    static int levelBuildBank;
    static int levelBuildBarrack;
    static int levelBuildGate;
    static int levelBuildLibrary;
    static int levelBuildlake;
    static int isBuildMarket;
    static int isBuildBank;
    static int isBuildBarrack;
    static int isBuildGate;
    static int isBuildLibrary;
    static int isBuildLake;

    void awake() override { load(); }
    static void load();

    static void describe(engine::TypeBuilder<infoBuildConstruction>&) {}
};
