// The upgrades and the shop played from the main panel as a person would, in
// the test's own process: an upgrade bought with coins and the next by video,
// a skin bought, a hat unlocked by videos with its count shown, worn by the
// character, then taken off.
#include <gtest/gtest.h>

#include <string>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/combat/playerManager.h"
#include "game/core/infoPlayer.h"

namespace {

constexpr const char* kShop = "Canvas/PanelShop/Frame/";
constexpr const char* kCards = "Canvas/PanelMain/MainMeta/Cards/";

class ShopJourney : public InProcessGame {
protected:
    void SetUp() override {
        start("2026-12-23T09:30:00");
        ASSERT_FALSE(HasFatalFailure());
        click("Canvas/PanelDaily/Frame/BtnClose");
    }
    bool click(const std::string& path) { return InProcessGame::click(path, 0.1); }
    std::string text(const std::string& path) {
        engine::GameObject* o = w().findIncludingInactive(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    bool shown(const std::string& path) {
        engine::GameObject* o = w().findIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
    // The main panel again, with this many coins, as after a few wins.
    void coins(int n) {
        infoPlayer::cointPlayer = n;
        engine::Prefs::setInt("cointPlayer", n);
        w().findIncludingInactive("Canvas/PanelMain/MainMeta")->setActive(false);
        w().findIncludingInactive("Canvas/PanelMain/MainMeta")->setActive(true);
        seconds(0.1);
    }
};

TEST_F(ShopJourney, UpgradesWithCoinsThenByVideoAndPricesRise) {
    coins(250);
    const std::string dame = std::string(kCards) + "CardDame/";
    ASSERT_EQ(text(dame + "TxtLevel"), "Level 1");
    const int price = std::stoi(text(dame + "BtnUp/Coint/TxtCoint"));
    ASSERT_LE(price, 250);
    EXPECT_TRUE(shown(dame + "BtnUp/Coint"));
    click(dame + "BtnUp");
    EXPECT_EQ(infoPlayer::cointPlayer, 250 - price);
    EXPECT_EQ(text(dame + "TxtLevel"), "Level 2");
    EXPECT_GT(std::stoi(text(dame + "BtnUp/Coint/TxtCoint")), price);
    // Not enough for the next one: the card offers a video, which raises the level for free.
    coins(0);
    EXPECT_TRUE(shown(dame + "BtnUp/Video"));
    click(dame + "BtnUp");
    seconds(0.2);
    EXPECT_EQ(engine::Prefs::getInt("levelUpDame"), 2);
    EXPECT_EQ(infoPlayer::levelUpHP, 2);
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
}

TEST_F(ShopJourney, BuyASkinUnlockAHatByVideosWearItAndTakeItOff) {
    coins(2000);
    click("Canvas/PanelMain/MainMeta/BtnShop");
    seconds(1.0);
    click(std::string(kShop) + "Grid/Items/Skin2/ButtonBuy/BtnCoint");
    EXPECT_EQ(engine::Prefs::getInt("skinSelect"), 2);
    EXPECT_EQ(engine::Prefs::getInt("SkinsOpen2"), 1);
    EXPECT_EQ(infoPlayer::cointPlayer, 2000 - 600);

    click(std::string(kShop) + "Tabs/TabHat");
    // Hat 37 is on the last page of hats for sale; it needs five videos.
    const std::string hat = std::string(kShop) + "Grid/Items/Hat37/";
    for (int page = 0; page < 8 && !shown(hat.substr(0, hat.size() - 1)); ++page)
        click(std::string(kShop) + "Pager/BtnNext");
    EXPECT_EQ(text(hat + "ButtonBuy/BtnVideo/Text"), "0 / 5");
    for (int v = 1; v <= 5; ++v) {
        click(hat + "ButtonBuy/BtnVideo");
        seconds(0.2);
        if (v < 5) {
            EXPECT_EQ(text(hat + "ButtonBuy/BtnVideo/Text"), std::to_string(v) + " / 5");
        }
    }
    EXPECT_EQ(engine::Prefs::getInt("HatOpen37"), 1);
    EXPECT_EQ(engine::Prefs::getInt("hatSelect"), 37);
    EXPECT_EQ(infoPlayer::cointPlayer, 1400); // videos cost nothing
    EXPECT_TRUE(shown(hat + "BtnRemove"));

    // Paging: the page before shows other cards, this card's page is hidden.
    click(std::string(kShop) + "Pager/BtnPrev");
    EXPECT_FALSE(shown(hat.substr(0, hat.size() - 1)));
    click(std::string(kShop) + "Pager/BtnNext");

    click(std::string(kShop) + "BtnClose");
    EXPECT_FALSE(shown("Canvas/PanelShop"));
    playerManager* player = playerManager::instance.get();
    ASSERT_NE(player, nullptr);
    engine::Transform& hats = player->parentHat->transform();
    EXPECT_TRUE(hats.child(37)->gameObject().activeInHierarchy());

    click("Canvas/PanelMain/MainMeta/BtnShop");
    seconds(1.0);
    click(std::string(kShop) + "Tabs/TabHat");
    EXPECT_TRUE(shown(hat.substr(0, hat.size() - 1))) << "owned now: on the first page";
    click(hat + "BtnRemove");
    EXPECT_EQ(engine::Prefs::getInt("hatSelect"), 0);
    EXPECT_FALSE(hats.child(37)->gameObject().activeSelf());
    EXPECT_TRUE(shown(hat + "BtnUse"));
}

} // namespace
