#pragma once
#include "engine/core/EnumNames.h"


// Where a result panel's last button leads: the gift box when one was picked
// up in this run, else the key chests when the keys are complete, else the
// next build of the level (after an interstitial from the third level on).
namespace engine { class World; }

enum class resultRoute { GiftBox, GiftKey, NextLevel };
constexpr engine::EnumName<resultRoute> kResultRouteNames[] = {
    {resultRoute::GiftBox, "GiftBox"},
    {resultRoute::GiftKey, "GiftKey"},
    {resultRoute::NextLevel, "NextLevel"},
};

resultRoute chooseRoute(bool isGiftBox, int keys, int allKey);

// Follows the route for the run now shown; the interstitial is asked for
// only on the way to the next build, when infoPlayer.level >= 2.
void routeOnward(engine::World& world);
