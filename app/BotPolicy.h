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
        bool video = false;      // the card shows its video face
    };

    // The upgrade to buy with coins now, if any: the cheapest the coins
    // cover; of equal prices, hit points (damage, then armour) before income,
    // since the siege is won on hit points.
    static std::optional<productUpgrade> chooseUpgrade(const std::vector<UpgradeCard>& cards);

    // Whether the bot takes an upgrade by video on the main screen after the
    // n-th finished level: now and then, every fourth visit, off the result
    // panel's beat, as a player short of coins who sits through one video
    // for it now and then.
    static bool takesVideoForUpgrade(int finishedLevels) { return finishedLevels > 0 && finishedLevels % 4 == 2; }

    // The upgrade to take by video, if any: none while a card can still be
    // bought with coins; of the cards offering a video, hit points (the
    // cheaper of damage and armour, damage on a tie) before income.
    static std::optional<productUpgrade> chooseVideoUpgrade(const std::vector<UpgradeCard>& cards);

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

    // Steering. What lies ahead, as boxes on the road's plane (x across, z along).
    struct Box {
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        float weight = 1.0f; // a trap's button that dooms the whole crowd counts more
    };
    // The crowd as it runs: where the finger holds it, and how far its members
    // (their bodies included) reach to each side, ahead and behind.
    struct Crowd {
        float x = 0, z = 0;
        float left = 1.1f, right = 1.1f;
        float front = 0.5f, rear = 1.0f;
    };
    struct Track {
        std::vector<Box> danger; // what kills a member it touches, over its whole sweep
        std::vector<Box> wanted; // buttons that open the way
        std::vector<Box> lures;  // allies and pickups
    };
    // How far ahead the bot looks, and how near a danger must be for the
    // sideways move itself to cross it (the crowd passes over the road between).
    static constexpr float kLookAhead = 24.0f;
    static constexpr float kReach = 3.0f;
    // The roadside walls' inner faces stand this far either side of the centre line.
    static constexpr float kRoadHalfWidth = 4.5f;
    // Cost of holding the crowd on `lane` from where it runs now: a danger
    // counts more the nearer it is and the more of the crowd it covers; allies
    // and pickups draw a little, never enough to outweigh a danger.
    static float laneCost(float lane, const Crowd& crowd, const Track& track);

    // Lanes a thumb steers between (world x; the road is 9 wide).
    static constexpr std::array<float, 9> kLanes{-3.5f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f, 3.5f};
    static constexpr float kNoLane = -100.0f;
    // The lane to steer to: the cheapest, the one `held` kept until another
    // is clearly cheaper (a thumb that flits between lanes runs into what
    // both avoid), of equal costs the nearer; `lean` tilts the choice to one
    // side (a replay tried another way). kNoLane when nothing lies ahead on
    // any lane: the thumb weaves as it likes.
    static float chooseLane(const Crowd& crowd, const Track& track, float held, float lean = 0.0f);
    // The lean of a level's attempt (1 for the first): none on the first, then
    // one side and the other in turn. Never more than an ally group draws
    // (a careful player does not leave allies behind to try a new way).
    static float replayLean(int attempt) { return attempt <= 1 ? 0.0f : attempt % 2 == 0 ? 2.5f : -2.5f; }

    // Whether the bot visits the base map now: the main panel's construction
    // badge shows that the build items held pay for a building step.
    static bool visitsConstruction(int buildItems, int cheapestStep) {
        return cheapestStep > 0 && buildItems >= cheapestStep;
    }
};
