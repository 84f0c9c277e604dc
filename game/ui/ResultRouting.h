#pragma once
#include "engine/core/EnumNames.h"

namespace engine { class World; }

// Where the way on leads from the screens that close a run: the result
// panels, the gift box and the key chests. One table says it for all of them.
enum class resultRoute { GiftBox, GiftKey, NextLevel };
constexpr engine::EnumName<resultRoute> kResultRouteNames[] = {
    {resultRoute::GiftBox, "GiftBox"},
    {resultRoute::GiftKey, "GiftKey"},
    {resultRoute::NextLevel, "NextLevel"},
};

// The screen whose way-on button was pressed.
enum class routeFrom { Result, GiftBox, GiftKey };

struct routeRow {
    routeFrom from;
    bool toGiftBox;            // to the gift box when one was picked up in this run
    bool toGiftKey;            // else to the key chests when the keys are complete
    int interstitialFromLevel; // else the next build, after an interstitial from this infoPlayer.level on
};

constexpr routeRow kRouteRows[] = {
    {routeFrom::Result, true, true, 2},
    {routeFrom::GiftBox, false, true, 4},
    {routeFrom::GiftKey, false, false, 5},
};

const routeRow& routeOf(routeFrom from);
resultRoute chooseRoute(routeFrom from, bool isGiftBox, int keys, int allKey);
// Whether the way to the next build starts with an interstitial.
bool asksInterstitial(routeFrom from, int level);

// Follows the route for the run now shown.
void routeOnward(engine::World& world, routeFrom from);
