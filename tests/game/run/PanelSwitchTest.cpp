#include "engine/ui/Text.h"
#include "game/RunFixture.h"

namespace {

// The main panel's two counters each show their own profile field, from the
// switcher's first frame and after every redraw.
TEST_F(RunFixture, TheCoinAndBuildItemCountersShowTheirOwnCounts) {
    infoPlayer::cointPlayer = 40;
    infoPlayer::countItemBuild = 3;
    auto* o = inactive("switcher");
    panels = o->addComponent<eventPanelGame>();
    auto* coins = w().createObject("coins", &o->transform())->addComponent<engine::Text>();
    auto* items = w().createObject("items", &o->transform())->addComponent<engine::Text>();
    panels->txtCoint = coins;
    panels->txtItemBuild = items;
    o->setActive(true);
    frames(1);
    EXPECT_EQ(coins->text, "40");
    EXPECT_EQ(items->text, "3");

    infoPlayer::cointPlayer = 55;
    infoPlayer::countItemBuild = 8;
    panels->updateCointText();
    EXPECT_EQ(coins->text, "55");
    EXPECT_EQ(items->text, "3") << "the coin redraw leaves the build items alone";
    panels->updateItemBuild();
    EXPECT_EQ(items->text, "8");
}

} // namespace
