// One table routes the way on from the result panels, the gift box and the
// key chests: each screen's precedence and its interstitial's first level.
#include <gtest/gtest.h>

#include "game/ui/ResultRouting.h"

namespace {

// Checks the two decisions made on leaving a screen, without building a world: where to go next,
// and whether the level is high enough for an interstitial. Both take the screen being left as
// their first argument, so the same flags or level can give different answers. The last test
// checks that looking up a screen's row gives back that screen's own row.
struct WayOnCase {
    // Becomes part of the test's name through the lambda below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    routeFrom from;
    bool giftBox;
    bool keysComplete;
    resultRoute expected;
};

class WayOnRoutes : public ::testing::TestWithParam<WayOnCase> {};

TEST_P(WayOnRoutes, FollowTheScreensPrecedence) {
    const WayOnCase& c = GetParam();
    const int allKey = 3;
    // Complete keys mean a count equal to allKey, and incomplete ones fall a single key short, the
    // closest miss.
    EXPECT_EQ(chooseRoute(c.from, c.giftBox, c.keysComplete ? allKey : allKey - 1, allKey), c.expected)
        << engine::enumName(kResultRouteNames, c.expected) << " expected";
}

// Leaving the gift box ignores its own flag, or the player would be sent back to it. Leaving the
// key chests ignores both flags.
INSTANTIATE_TEST_SUITE_P(
    Table, WayOnRoutes,
    ::testing::Values(WayOnCase{"result_gift_box_first", routeFrom::Result, true, true, resultRoute::GiftBox},
                      WayOnCase{"result_keys_next", routeFrom::Result, false, true, resultRoute::GiftKey},
                      WayOnCase{"result_else_next_build", routeFrom::Result, false, false, resultRoute::NextLevel},
                      WayOnCase{"gift_box_never_again", routeFrom::GiftBox, true, false, resultRoute::NextLevel},
                      WayOnCase{"gift_box_to_keys", routeFrom::GiftBox, true, true, resultRoute::GiftKey},
                      WayOnCase{"key_chests_to_next_build", routeFrom::GiftKey, true, true, resultRoute::NextLevel}),
    [](const auto& info) { return std::string(info.param.name); });

struct InterstitialCase {
    routeFrom from;
    int firstLevel; // infoPlayer.level of the first interstitial
};

class RouteInterstitials : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(RouteInterstitials, StartAtTheirScreensLevel) {
    const InterstitialCase& c = GetParam();
    EXPECT_FALSE(asksInterstitial(c.from, c.firstLevel - 1));
    EXPECT_TRUE(asksInterstitial(c.from, c.firstLevel));
    // Seven levels on, the answer must still be yes, so the level is a threshold and not a single
    // match.
    EXPECT_TRUE(asksInterstitial(c.from, c.firstLevel + 7));
}

INSTANTIATE_TEST_SUITE_P(Table, RouteInterstitials,
                         ::testing::Values(InterstitialCase{routeFrom::Result, 2}, InterstitialCase{routeFrom::GiftBox, 4},
                                           InterstitialCase{routeFrom::GiftKey, 5}));

TEST(RouteTable, HasOneRowPerScreen) {
    for (routeFrom f : {routeFrom::Result, routeFrom::GiftBox, routeFrom::GiftKey}) EXPECT_EQ(routeOf(f).from, f);
}

} // namespace
