// Coins that burst from a reward and fly to the counter: they pay nothing,
// each landing redraws the counter and plays the coin sound; the pool of UI
// coins grows to a ring of 30 and then reuses it.
#include "engine/ui/Image.h"
#include "game/RunFixture.h"
#include "game/ui/PoolUIManager.h"
#include "game/ui/eventAniCoint.h"

namespace {

// Fixture for the flight component on its own host object. The small and the big coins hang under
// two separate parents, and the world counter serves both as the landing point and as the panel
// manager's coin text.
class CoinFlight : public RunFixture {
public:
    eventAniCoint* fly = nullptr;
    engine::GameObject* small = nullptr;
    engine::GameObject* big = nullptr;
    engine::GameObject* counter = nullptr;
    engine::Text* counterText = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildSound();
        buildPanels();
        counter = w().createObject("counter");
        counter->transform().setPosition({80, 1850, 0});
        counterText = counter->addComponent<engine::Text>();
        panels->txtCoint = counterText;
        auto* o = inactive("fly");
        fly = o->addComponent<eventAniCoint>();
        small = w().createObject("small", &o->transform());
        big = w().createObject("big", &o->transform());
        fly->cointSmall = small;
        fly->cointBig = big;
        // The host is still inactive here, so the parents and the end point are in place before
        // the component is first enabled. The frame after activation lets it start, and the sounds
        // read then are dropped so that each test counts only its own.
        fly->posEnd = counter;
        o->setActive(true);
        frames(1);
        (void)sounds();
    }
    // Coins are made switched off; a flight switches them on and each landing switches its coin
    // off again, so the number of active children is the number still in the air.
    void coins(engine::GameObject* parent, int n) {
        for (int i = 0; i < n; ++i) {
            auto* c = w().createObject("coin" + std::to_string(i), &parent->transform());
            c->setActive(false);
        }
    }
    int active(engine::GameObject* parent) const {
        int n = 0;
        for (size_t i = 0; i < parent->transform().childCount(); ++i) n += parent->transform().child(i)->gameObject().activeSelf();
        return n;
    }
    // Counts only the sounds journaled since the last read, because reading them empties the list.
    // That is what lets a test call this every frame and add up the results without counting a
    // landing twice.
    int coinSounds() {
        int n = 0;
        for (const auto& s : sounds()) n += s == "audioSourceInGame/audioClipCoinUp/play";
        return n;
    }
};

// The balance goes from 40 to 90 without a redraw, so the counter keeps saying 40 until a landing
// refreshes it. 20 frames are a third of a second, still before the first landing.
TEST_F(CoinFlight, EachCoinLandsOnTheCounterRedrawingItAndPlayingTheCoinSound) {
    coins(small, 6);
    infoPlayer::cointPlayer = 40;
    panels->updateCointText();
    infoPlayer::cointPlayer = 90; // the caller paid before the flight
    fly->runAniCoint({540, 900, 0});
    EXPECT_EQ(active(small), 6);
    frames(20);
    EXPECT_EQ(counterText->text, "40") << "no coin has landed within a third of a second";
    seconds(2.1);
    EXPECT_EQ(active(small), 0) << "every coin has landed and gone";
    EXPECT_EQ(counterText->text, "90");
    EXPECT_EQ(infoPlayer::cointPlayer, 90) << "the flight pays nothing";
    // Only the field in memory was set, so a stored value of 0 shows that the flight saved no
    // balance of its own.
    EXPECT_EQ(engine::Prefs::getInt("cointPlayer"), 0);
}

TEST_F(CoinFlight, CoinsSpreadAndLandOneByOne) {
    coins(small, 8);
    fly->runAniCoint({540, 900, 0});
    seconds(0.4);
    // The limits start inverted, so the first coin replaces both of them.
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 0; i < small->transform().childCount(); ++i) {
        const float x = small->transform().child(i)->position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_GT(maxX - minX, 20.0f) << "each coin bursts to its own point";
    // Holds one entry for each frame in which a coin landed. Eight coins in at least four entries
    // means that they did not all arrive together.
    std::vector<int> landed;
    for (int f = 0; f < 150; ++f) {
        frames(1);
        const int n = coinSounds();
        if (n) landed.push_back(n);
    }
    int total = 0;
    for (int n : landed) total += n;
    EXPECT_EQ(total, 8);
    EXPECT_GT(landed.size(), 3u) << "the landings are spread over several frames";
}

// This flight uses the coins under the big parent. The point's x is dropped: (0.5, 0.6, 3.0) puts
// the first coin at local (0, 0.6, 3.0), while the log line keeps the point as it was passed.
TEST_F(CoinFlight, TheGoldChestsBigCoinsStartFromTheViewportPoint) {
    coins(big, 4);
    fly->runAniCointRuong({0.5f, 0.6f, 3.0f});
    EXPECT_EQ(active(big), 4);
    EXPECT_EQ(big->transform().child(0)->localPosition(), engine::Vec3(0.0f, 0.6f, 3.0f));
    EXPECT_NE(std::find(engine::Log::lines().begin(), engine::Log::lines().end(), "(0.500000, 0.600000, 3.000000)"),
              engine::Log::lines().end());
    seconds(2.1);
    EXPECT_EQ(active(big), 0);
    EXPECT_EQ(coinSounds(), 4);
}

TEST_F(CoinFlight, WithoutCoinsNothingMovesOrSounds) {
    // A marker no redraw would write, so even one refresh of the counter shows up.
    counterText->text = "unchanged";
    fly->runAniCoint({540, 900, 0});
    fly->runAniCointRuong({0.5f, 0.5f, 0});
    seconds(2.1);
    EXPECT_EQ(counterText->text, "unchanged");
    EXPECT_EQ(coinSounds(), 0);
}

// This variant moves the component's own object to the given point and reports each landing
// through the static callback, once for each of the three coins, in place of the coin sound.
TEST_F(CoinFlight, ConstructionCoinsMoveTheGroupAndCallTheSceneBack) {
    coins(small, 3);
    int landed = 0;
    eventAniCoint::landedInConstruction = [&] { ++landed; };
    fly->runAniCointInConstruction({200, 300, 0});
    EXPECT_EQ(fly->transform().localPosition(), engine::Vec3(200, 300, 0));
    seconds(2.1);
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(coinSounds(), 0) << "the construction scene plays its own sound";
}

TEST_F(CoinFlight, ThePoolGrowsToARingOfThirtyAndReusesIt) {
    auto* o = inactive("pool");
    auto* pool = o->addComponent<PoolUIManager>();
    auto* tmpl = w().createObject("uiCoin", &o->transform());
    tmpl->addComponent<engine::Image>();
    // The template is off before the pool copies it, and the pool's references are set while its
    // host is inactive.
    tmpl->setActive(false);
    pool->UiCoin = tmpl;
    pool->ParentUI = o;
    pool->EndCoinPos = counter;
    o->setActive(true);
    auto* from = w().createObject("from");
    for (int call = 1; call <= 3; ++call) {
        pool->AnimCoinUI(from);
        EXPECT_EQ(pool->listUiCoin.size(), size_t(10 * call));
    }
    // Lets the first thirty coins finish, so that an active coin after the next call can only come
    // from that call.
    seconds(2);
    const engine::GameObject* first = pool->listUiCoin[0].get();
    pool->AnimCoinUI(from);
    EXPECT_EQ(pool->listUiCoin.size(), 30u) << "no coin made once the ring is full";
    // After three calls the index is back at 0, so the fourth takes coins 0 to 9 and leaves it at
    // 10. Coin 10 must therefore still be off.
    EXPECT_EQ(pool->indexcoin, 10);
    EXPECT_TRUE(first->activeSelf()) << "coin 0 flies again";
    EXPECT_FALSE(pool->listUiCoin[10]->activeSelf());
    pool->AnimCoinUI(from);
    pool->AnimCoinUI(from);
    EXPECT_EQ(pool->indexcoin, 0) << "the ring wraps after coin 29";
    seconds(2.1);
    for (auto& c : pool->listUiCoin) EXPECT_FALSE(c->activeSelf());
}

} // namespace
