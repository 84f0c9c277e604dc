// The upgrade cards: prices from the price rows, buying with coins or by
// video, the hit-point level, and the main panel's badges.
#include "MetaFixture.h"

namespace {

using engine::Prefs;

// Each test first fills infoPlayer, then builds the price rows and then the cards, in that order.
// The cards work out their level, price and face while they are being built, so a later change to
// Prefs does not show on them.
class Upgrade : public MetaFixture {
public:
    eventUpgrade* up = nullptr;
    menuUpgrade* prices = nullptr;
    struct Card {
        engine::Image* bg;
        engine::Text* price;
        engine::Text* level;
        engine::GameObject* coin;
        engine::GameObject* video;
    };
    std::vector<Card> faces;
    engine::GameObject* daily = nullptr;
    engine::GameObject* spin = nullptr;

    void SetUp() override {
        MetaFixture::SetUp();
        buildProfile();
        buildSound();
    }

    void buildPrices(int base, int ratio) {
        // The rows go in while the object is still inactive, so the list is complete before
        // activation lets the component run. The Monney row costs three times the base, which
        // makes it 300 where the other two cost 100.
        auto* o = inactive("prices");
        prices = o->addComponent<menuUpgrade>();
        prices->listPrice = {{productUpgrade::Dame, base, ratio}, {productUpgrade::Armor, base, ratio},
                             {productUpgrade::Monney, base * 3, ratio}};
        o->setActive(true);
    }

    // Builds one card for each kind and keeps its parts in faces, in the loop's order: 0 is Dame,
    // 1 Armor, 2 Monney. The pointers belong to the world, so the list is cleared first for tests
    // that restart and build again.
    void buildCards() {
        faces.clear();
        auto* o = inactive("main");
        up = o->addComponent<eventUpgrade>();
        // The two sprites differ by name alone, and the tests read that name back from the card's
        // background to tell which face it shows.
        up->sprBgbtnCoint.name = "coinFace";
        up->sprBgBtnVideo.name = "videoFace";
        for (productUpgrade k : {productUpgrade::Dame, productUpgrade::Armor, productUpgrade::Monney}) {
            auto* c = w().createObject("card", &o->transform());
            Card f{c->addComponent<engine::Image>(), w().createObject("p", &c->transform())->addComponent<engine::Text>(),
                   w().createObject("l", &c->transform())->addComponent<engine::Text>(),
                   w().createObject("coin", &c->transform()), w().createObject("video", &c->transform())};
            faces.push_back(f);
            elementItem e;
            e.itemType = k;
            e.bgBtnUp = f.bg;
            e.txtCointItem = f.price;
            e.txtLevel = f.level;
            e.btnUpCoint = f.coin;
            e.btnUpVideo = f.video;
            up->listElementItem.push_back(e);
        }
        daily = w().createObject("daily", &o->transform());
        spin = w().createObject("spin", &o->transform());
        up->iconNotiDaily = daily;
        up->iconNotiSpin = spin;
        o->setActive(true);
    }

    void buy(productUpgrade kind) {
        switch (kind) {
        case productUpgrade::Dame: up->upgradeDame(); break;
        case productUpgrade::Armor: up->upgradeArmor(); break;
        case productUpgrade::Monney: up->upgradeMonney(); break;
        }
    }

    // Gives the hero an animator so that a test can read its triggers. It runs before buildCards()
    // here, so the hero exists when the panel starts.
    void withHeroAnimator() {
        buildCatalogue();
        buildHero();
        auto* ani = hero->gameObject().addComponent<engine::Animator>();
        ani->controller.name = "Character";
        hero->aniPlayer = ani;
    }
};

struct PriceCase {
    int base, ratio, level;
    int price;
};

// The expected prices fit base * (ratio / 100) * (level + 1) with whole-number division. Base 100,
// ratio 250 and level 2 give 100 * 2 * 3 = 600, ratio 199 counts as 1, and ratio 99 drops to 0 and
// makes the card free.
TEST_F(Upgrade, CardsShowTheNextLevelAndItsPriceFromThePriceRow) {
    const PriceCase cases[] = {
        {100, 200, 0, 200}, {100, 200, 1, 400}, {100, 150, 2, 300}, {100, 199, 0, 100},
        {100, 250, 2, 600}, {100, 99, 4, 0},    {100, 100, 9, 1000},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE("ratio " + std::to_string(c.ratio) + " level " + std::to_string(c.level));
        restart();
        // The level goes through the store and load(), the way a saved game brings it back.
        Prefs::setInt("levelUpArmor", c.level);
        infoPlayer::load();
        buildPrices(c.base, c.ratio);
        buildCards();
        EXPECT_EQ(up->cointUpgradeArmorNew, c.price);
        EXPECT_EQ(faces[1].price->text, std::to_string(c.price));
        EXPECT_EQ(faces[1].level->text, "Level " + std::to_string(c.level + 1));
    }
}

// Having just enough coins counts as enough: 200 coins meet the first price of 100 * 2 * 1 = 200.
TEST_F(Upgrade, CoinsExactlyEqualToThePriceBuyWithCoinsAndLeaveNothing) {
    Prefs::setInt("cointPlayer", 200);
    infoPlayer::load();
    buildPrices(100, 200);
    buildCards();
    EXPECT_TRUE(up->isUpCointDame);
    EXPECT_EQ(faces[0].bg->sprite.name, "coinFace");
    EXPECT_TRUE(faces[0].coin->activeSelf());
    EXPECT_FALSE(faces[0].video->activeSelf());
    up->upgradeDame();
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    EXPECT_EQ(Prefs::getInt("cointPlayer"), 0);
    // This field still holds the 200 just paid, while the card's text has moved on to the next
    // price, 100 * 2 * 2 = 400.
    EXPECT_EQ(up->cointUpgradeDame, 200);
    EXPECT_EQ(Prefs::getInt("levelUpDame"), 1);
    EXPECT_EQ(infoPlayer::levelUpHP, 1);
    EXPECT_EQ(faces[0].level->text, "Level 2");
    EXPECT_EQ(faces[0].price->text, "400");
    // Now short of coins: the card turns to its video face.
    EXPECT_FALSE(up->isUpCointDame);
    EXPECT_EQ(faces[0].bg->sprite.name, "videoFace");
    EXPECT_TRUE(faces[0].video->activeSelf());
}

// With 50 coins against prices of 100 and 300, no card can be bought with coins, so each press
// asks for a video. Two presses must still give one level, and the coins stay at 50 both in memory
// and in the store.
TEST_F(Upgrade, VideoUpgradesRaiseTheLevelForFreeAndOnlyDamageAndArmourTheHitPoints) {
    struct Case {
        productUpgrade kind;
        const char* key;
        int hp;
    };
    const Case cases[] = {{productUpgrade::Dame, "levelUpDame", 1},
                          {productUpgrade::Armor, "levelUpArmor", 1},
                          {productUpgrade::Monney, "levelUpMoney", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        restart();
        Prefs::setInt("cointPlayer", 50);
        infoPlayer::load();
        buildPrices(100, 100);
        buildCards();
        buy(c.kind);
        buy(c.kind); // pressed again while the video plays
        EXPECT_EQ(Prefs::getInt(c.key), 0); // nothing before the video ends
        frames(2);
        EXPECT_EQ(Prefs::getInt(c.key), 1);
        EXPECT_EQ(infoPlayer::levelUpHP, c.hp);
        EXPECT_EQ(infoPlayer::cointPlayer, 50);
        EXPECT_EQ(Prefs::getInt("cointPlayer"), 50);
    }
}

TEST_F(Upgrade, ACancelledVideoChangesNothing) {
    infoPlayer::load();
    buildPrices(100, 100);
    buildCards();
    // The answer is set before the press, because the press is what starts the video.
    adsAnswer(engine::AdOutcome::Cancel);
    up->upgradeArmor();
    frames(2);
    EXPECT_EQ(infoPlayer::levelUpArmor, 0);
    EXPECT_EQ(infoPlayer::levelUpHP, 0);
    EXPECT_THAT(engine::Log::lines(), ::testing::Contains("Closed rewarded from: Banner Road Sponsors -> Completed False"));
}

TEST_F(Upgrade, OnlyTheDamageCardMakesTheCharacterReactAlsoWhenItFallsBackToAVideo) {
    infoPlayer::load();
    buildPrices(100, 100);
    withHeroAnimator();
    buildCards();
    up->upgradeArmor();
    up->upgradeMonney();
    EXPECT_FALSE(hero->aniPlayer->getTrigger("upgrate"));
    // Lets the video already running finish first, since a press during a video is ignored and the
    // damage press would be lost. The trigger is then read without another frame, so the reaction
    // comes with the press and not with the reward.
    frames(2);
    up->upgradeDame(); // no coins: by video
    EXPECT_TRUE(hero->aniPlayer->getTrigger("upgrate"));
}

// The daily badge compares the stored date with the clock, and the spin badge is the opposite of
// isSpinReward. The row with dashes holds today's date in a form that is not read as a claim, so
// its badge shows.
TEST_F(Upgrade, BadgesFollowTheStoredDailyDateAndTheSpinFlag) {
    struct Case {
        const char* stored;
        int spinUsed;
        bool daily, spin;
        int paidDay = 0; // the December day the last claim was paid on, 0 for none
    };
    // As the calendar decides: a claim date ahead of today (the clock set
    // back) or today already paid offers nothing, so no badge either.
    const Case cases[] = {{"", 0, true, true},
                          {"2026:12:23", 0, false, true},
                          {"2026:12:22", 1, true, false},
                          {"2026-12-23", 1, true, false},
                          {"2026:12:24", 0, false, true},
                          {"2026:12:22", 0, false, true, 23},
                          {"2026:12:21", 0, true, true, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " paid " + std::to_string(c.paidDay));
        restart();
        // The clock has to be fixed before the cards are built, because the badges are decided at
        // that point.
        w().setClock(std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 12, 23, 9, 30)));
        Prefs::setString("timeDailySave", c.stored);
        // Rows without a paid day leave these keys unset, so they also cover a profile that never
        // stored one.
        if (c.paidDay) {
            Prefs::setInt("yearSave", 2026);
            Prefs::setInt("monthSave", 12);
            Prefs::setInt("daySave", c.paidDay);
        }
        Prefs::setInt("isSpinReward", c.spinUsed);
        buildPrices(100, 100);
        buildCards();
        EXPECT_EQ(daily->activeSelf(), c.daily);
        EXPECT_EQ(spin->activeSelf(), c.spin);
    }
}

} // namespace
