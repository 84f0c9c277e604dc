// Every payment goes through the wallet: the profile and its key first, then
// the counter on screen, unless a coin flight redraws it as the coins land.
#include "engine/ui/Text.h"
#include "game/RunFixture.h"
#include "game/core/Profile.h"
#include "game/core/Wallet.h"

namespace {

// Each test starts with 100 coins and a counter that has already drawn "100". A counter that still
// reads "100" after a payment has therefore not been redrawn.
struct WalletFixture : RunFixture {
    engine::Text* counter = nullptr;
    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        profile::set(infoPlayer::cointPlayer, 100);
        buildPanels();
        counter = w().createObject("coins")->addComponent<engine::Text>();
        panels->txtCoint = counter;
        frames(1); // its start draws the counter
    }
};

// `shown` is the text expected straight after the credit, with no frame run in between: 100 + 50
// gives "150" when redrawn now, but stays "100" when the redraw waits for the coins.
struct Payment {
    const char* name;
    int coins;
    wallet::Redraw redraw;
    const char* shown;
};

class WalletPayments : public WalletFixture, public ::testing::WithParamInterface<Payment> {};

TEST_P(WalletPayments, StoreTheCoinsThenRedrawTheCounter) {
    const Payment& p = GetParam();
    ASSERT_EQ(counter->text, "100");
    wallet::credit(p.coins, p.redraw);
    EXPECT_EQ(infoPlayer::cointPlayer, 100 + p.coins);
    EXPECT_EQ(store->getInt("cointPlayer"), 100 + p.coins) << "paid but not stored";
    EXPECT_EQ(counter->text, p.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, WalletPayments,
                         ::testing::Values(Payment{"pay", 50, wallet::Redraw::Now, "150"},
                                           Payment{"spend", -30, wallet::Redraw::Now, "70"},
                                           Payment{"pay under a coin flight", 50, wallet::Redraw::WhenCoinsLand, "100"}),
                         [](const auto& info) {
                             // GoogleTest takes no spaces in parameter names, so "pay under a coin
                             // flight" becomes "pay_under_a_coin_flight".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(WalletFixture, OnlyTheSwitcherHoldingTheSlotRedraws) {
    // Keep the first switcher's pointer, because the next buildPanels() makes `panels` point to
    // another one.
    eventPanelGame* older = panels;
    buildPanels();
    auto* newer = w().createObject("newerCoins")->addComponent<engine::Text>();
    panels->txtCoint = newer;
    frames(1);
    ASSERT_NE(older, panels);
    wallet::credit(5);
    EXPECT_EQ(newer->text, "105");
    EXPECT_EQ(counter->text, "100") << "a switcher that lost the slot redrew";
}

TEST_F(WalletFixture, ACounterWhoseWorldIsGoneIsSkipped) {
    // The world that created the counter goes away here, so the test must not read `counter`
    // afterwards; the profile alone shows that the payment went through.
    world.reset();
    wallet::credit(7);
    EXPECT_EQ(infoPlayer::cointPlayer, 107);
}

} // namespace
