#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/core/productUpgrade.h"
#include "game/run/panelType.h"

// What the autoplay bot decides, apart from the game: pure functions of what
// a player sees, so each choice can be checked on a fixed state.
class BotPolicy {
public:
    // One upgrade card as the main panel shows it.
    struct UpgradeCard {
        productUpgrade kind = productUpgrade::Dame;
        int price = 0;
        bool affordable = false; // the card shows its coin face
    };

    // The upgrade to buy with coins now, if any: the cheapest the coins
    // cover; of equal prices, hit points (damage, then armour) before income,
    // since the siege is won on hit points.
    static std::optional<productUpgrade> chooseUpgrade(const std::vector<UpgradeCard>& cards);

    // Whether the result panel of the n-th finished level (1-based) is one on
    // which the bot takes the multiplied payout by video: now and then, every
    // third one, as a player who does not always sit through a video.
    static bool takesVideoOnResult(int finishedLevels) { return finishedLevels > 0 && finishedLevels % 3 == 0; }

    // The button to press among those a screen shows (object names, in scene
    // order); -1 when none leads anywhere. `video` says whether a multiplied
    // payout by video is wanted on this screen.
    static int pickButton(panelType screen, const std::vector<std::string>& names, bool video);

    // One shop card: its price in coins (0: not for coins) and whether it is owned.
    struct ShopCard {
        int id = 0;
        int price = 0;
        bool owned = false;
        bool worn = false;
    };
    // The card to buy and wear with coins, if any: the cheapest one not owned
    // whose price leaves at least `reserve` coins (kept for the next upgrade).
    static std::optional<int> chooseShopCard(const std::vector<ShopCard>& cards, int coins, int reserve);

    // Whether the bot visits the base map now: the main panel's construction
    // badge shows that the build items held pay for a building step.
    static bool visitsConstruction(int buildItems, int cheapestStep) {
        return cheapestStep > 0 && buildItems >= cheapestStep;
    }
};
