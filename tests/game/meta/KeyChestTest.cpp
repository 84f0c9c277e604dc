// The key chests: the coin draw among the rows left, the two rounds with the
// hat turn, taps that spend nothing, the hat box with no hat left, the extra
// keys video, moving on, and the content rule on the coin rows.
#include <filesystem>
#include <fstream>
#include <set>

#include "MetaFixture.h"
#include "engine/content/ContentValidator.h"
#include "game/core/Profile.h"
#include "game/meta/eventGiftKey.h"
#include "game/run/eventLoadLevel.h"
#include "app/Registration.h"

namespace {

using engine::Prefs;

// The hat row goes last, so its index equals the number of coin rows: 3 for three amounts.
std::vector<dataGiftKey> coinRows(std::vector<int> coins) {
    std::vector<dataGiftKey> out;
    for (int c : coins) out.push_back({c, false});
    out.push_back({0, true});
    return out;
}

// The draw returns a row index and not an amount, and -1 when there is no coin row to give.
TEST(KeyChestDraw, AmongTheCoinRowsLeftThenTheSmallestAgain) {
    struct Case {
        const char* name;
        std::vector<int> coins;
        std::vector<int> drawn;
        std::set<int> possible;
    };
    // With coins 40, 20, 30 the hat row is index 3, so {3, 1} drawn leaves rows 0 and 2. Once all
    // three coin rows are drawn, the answer is index 1, the row of 20, each time.
    const Case cases[] = {
        {"nothing drawn yet: any coin row, never the hat row", {40, 20, 30}, {}, {0, 1, 2}},
        {"one row left", {40, 20, 30}, {0, 2}, {1}},
        {"the hat row drawn does not count", {40, 20, 30}, {3, 1}, {0, 2}},
        {"every coin row drawn: the smallest again", {40, 20, 30}, {0, 1, 2}, {1}},
        {"every coin row drawn, smallest first in the list", {10, 20}, {1, 0}, {0}},
        {"no coin row at all", {}, {}, {-1}},
    };
    engine::Random random(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        // Two hundred draws from at most three rows make it very unlikely that a possible row is
        // missed, and the fixed seed keeps the result the same on each run. Comparing whole sets
        // catches both a row that never comes and one that should not.
        for (int i = 0; i < 200; ++i) seen.insert(drawCoinRow(coinRows(c.coins), c.drawn, random));
        EXPECT_EQ(seen, c.possible) << c.name;
    }
    EXPECT_EQ(drawCoinRow({}, {}, random), -1) << "no rows at all";
}

// These tests run on the game's own panel, so most of them compare amounts with each other and do
// not expect fixed prizes. A visit is enter, three chests, then secondRound and three more.
class KeyChests : public MetaFixture {
public:
    eventGiftKey* chests = nullptr;
    eventLoadLevel* loader = nullptr;

    void SetUp() override {
        MetaFixture::SetUp();
        buildProfile();
        buildSound();
        buildCatalogue();
        // The loader is never started here: only its key count is read.
        loader = inactive("loader")->addComponent<eventLoadLevel>();
        // Keys per round. Two rounds of three open six of the nine chests.
        loader->allKey = 3;
        eventLoadLevel::instance = loader;
    }

    // The game's own panel, entered with `keys` keys held; `rows` replace its prize rows.
    void enter(int keys = 3, std::vector<dataGiftKey> rows = {}) {
        // Set before the panel is switched on, because entering takes the keys out of the profile.
        profile::set(infoPlayer::key, keys);
        engine::GameObject* o = w().system<engine::Content>().instantiate("Prefabs/UI/PanelGiftKey");
        ASSERT_NE(o, nullptr);
        chests = o->getComponent<eventGiftKey>();
        // Without rows the panel keeps its own prize table.
        if (!rows.empty()) chests->listDataGiftKey = std::move(rows);
        o->setActive(true);
        frames(1);
    }
    itemBoxGiftKey* box(int i) const { return chests->box(i); }
    void open(int i) {
        chests->openGiftBox(i);
        frames(1);
    }
    engine::GameObject& buttons() const { return *chests->parentButton; }
    // The video button is found by its place as second child of the button group, so reordering
    // the group in the panel would break this. Only its own switch is read, not the parent's.
    bool videoButtonShown() const { return buttons().transform().child(1)->gameObject().activeSelf(); }
    int keysShown() const {
        int n = 0;
        for (size_t i = 0; i < chests->parentKey->transform().childCount(); ++i)
            n += chests->parentKey->transform().child(i)->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Relies on the hat row being the last one in the panel's table.
    int lastRow() const { return static_cast<int>(chests->listDataGiftKey.size()) - 1; }
    bool captionShown() const { return chests->titleHatReward->activeInHierarchy(); }
    // The coins a box shows, or -1 when it shows none.
    int amount(int i) const {
        // A prize reads "+ 30", so the number starts at the third character. A text without that
        // start gives -1, which no coin prize can be mistaken for.
        const std::string& t = box(i)->txtCOint->text;
        return t.rfind("+ ", 0) == 0 ? std::stoi(t.substr(2)) : -1;
    }
    // The hat turn is overwritten only once the second round has begun, so the test's value is the
    // one that counts. A failed ASSERT here ends this helper, not the test that called it.
    void secondRound(int hatTurn) {
        adsAnswer(engine::AdOutcome::Complete);
        chests->getKeyVideo();
        frames(3);
        ASSERT_TRUE(chests->isOpenSecond);
        chests->indexRandomIndexGiftHat = hatTurn;
    }
};

TEST_F(KeyChests, EnteringTakesTheKeysAndClosesEveryChest) {
    enter();
    EXPECT_EQ(infoPlayer::key, 0);
    EXPECT_EQ(Prefs::getInt("key"), 0) << "the keys are used up by entering, opened or not";
    EXPECT_EQ(chests->countKey, 3);
    EXPECT_EQ(keysShown(), 3);
    EXPECT_FALSE(buttons().activeSelf());
    // The group around it is still hidden; this is the button's own switch, already on.
    EXPECT_TRUE(videoButtonShown()) << "ready for when the keys are spent";
    EXPECT_FALSE(chests->lightGift->activeSelf());
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(box(i)->isOpen()) << i;
        EXPECT_FALSE(box(i)->iconGift->enabled()) << "no prize shows through a closed chest";
    }
}

TEST_F(KeyChests, TheFirstRoundOpensOneChestPerKeyWithDifferentCoinRows) {
    enter();
    std::set<int> rows;
    int paid = 0;
    for (int i : {0, 4, 8}) {
        open(i);
        EXPECT_TRUE(box(i)->isOpen());
        EXPECT_EQ(box(i)->iconGift->sprite.name, "coin");
        ASSERT_GT(amount(i), 0) << i;
        // Added up from the texts on the chests, so the later comparison with the profile proves
        // that what is shown is what was paid.
        paid += amount(i);
        // The light sits behind the chest just opened.
        EXPECT_EQ(chests->lightGift->transform().parent(), &box(i)->transform());
        // One light serves all chests: it moves under each newly opened one, as its first child.
        EXPECT_EQ(chests->lightGift->transform().siblingIndex(), 0);
        EXPECT_TRUE(chests->lightGift->activeSelf());
    }
    for (int r : chests->listIdSet) rows.insert(r);
    // The set drops repeats, so three entries for three opened chests mean three different rows.
    EXPECT_EQ(rows.size(), 3u) << "no coin row twice in a visit";
    EXPECT_FALSE(rows.count(lastRow())) << "the hat row is not a coin row";
    EXPECT_EQ(infoPlayer::cointPlayer, paid);
    EXPECT_EQ(Prefs::getInt("cointPlayer"), paid);
    EXPECT_EQ(keysShown(), 0);
    EXPECT_TRUE(buttons().activeSelf());
    EXPECT_TRUE(videoButtonShown());

    // No key left: the closed chests cannot be pressed, and a tap opens nothing.
    EXPECT_FALSE(box(1)->bgBox->getComponent<engine::Button>()->interactable);
    open(1);
    EXPECT_FALSE(box(1)->isOpen());
    EXPECT_EQ(infoPlayer::cointPlayer, paid);
}

// The first tap brings the keys from 3 to 2. The second must change neither the keys nor the
// coins, although keys are still left.
TEST_F(KeyChests, ATapOnAnOpenedChestSpendsNoKey) {
    enter();
    open(2);
    const int coins = infoPlayer::cointPlayer;
    open(2);
    EXPECT_EQ(chests->countKey, 2);
    EXPECT_EQ(infoPlayer::cointPlayer, coins);
}

TEST_F(KeyChests, TheSecondRoundHidesTheHatAtItsTurn) {
    // The turn counts chests opened in the second round and is not a chest number: turn 1 puts the
    // hat in chest 4 here, because 3, 4 and 5 are opened in order.
    for (int hatTurn : {0, 1, 2}) {
        SCOPED_TRACE("hat turn " + std::to_string(hatTurn));
        restart();
        enter();
        for (int i : {0, 1, 2}) open(i);
        // A copy, since the panel's list keeps growing in the second round. Its size later marks
        // where the second round's rows begin.
        const std::vector<int> firstRows = chests->listIdSet;
        const int coinsAfterFirst = infoPlayer::cointPlayer;
        secondRound(hatTurn);
        EXPECT_EQ(chests->countKey, 3);
        EXPECT_EQ(keysShown(), 3);
        EXPECT_FALSE(buttons().activeSelf());
        EXPECT_TRUE(box(3)->bgBox->getComponent<engine::Button>()->interactable) << "the new keys open chests";
        const size_t owned = catalogue->listHatOpen.size();
        for (int i : {3, 4, 5}) {
            // Checked before each chest is opened. With turn 1 the caption is still off before
            // chests 3 and 4, and on before chest 5.
            EXPECT_EQ(captionShown(), i - 3 > hatTurn) << "the caption comes with the hat chest, not before";
            open(i);
        }
        EXPECT_TRUE(captionShown()) << "and stays while the hat chest is open";
        EXPECT_EQ(chests->txtHatReward->text, "Hat no. " + std::to_string(chests->indexRdHat));
        for (int turn = 0; turn < 3; ++turn) {
            itemBoxGiftKey* b = box(3 + turn);
            if (turn == hatTurn) {
                // -1 means that the chest carries no coin text at all.
                EXPECT_EQ(amount(3 + turn), -1) << "the hat chest shows no coins";
                EXPECT_EQ(b->iconGift->sprite.name, "hatIcon" + std::to_string(chests->indexRdHat));
            } else {
                EXPECT_GT(amount(3 + turn), 0) << "turn " << turn;
            }
        }
        // Exactly one hat was added, so the last entry in the list is the one from this round.
        ASSERT_EQ(catalogue->listHatOpen.size(), owned + 1);
        const int id = catalogue->listHatOpen.back();
        EXPECT_EQ(id, chests->indexRdHat);
        EXPECT_TRUE(id == 1 || id == 4) << id;
        EXPECT_EQ(Prefs::getInt("HatOpen" + std::to_string(id)), 1);
        EXPECT_EQ(infoPlayer::hatSelect, 0) << "owned, not worn";
        // The two coin chests gave rows the first round did not.
        std::set<int> second(chests->listIdSet.begin() + static_cast<long>(firstRows.size()), chests->listIdSet.end());
        EXPECT_TRUE(second.count(lastRow()));
        for (int r : firstRows) EXPECT_FALSE(second.count(r)) << "row " << r << " given twice";
        // Two coin rows and the hat row, all different.
        EXPECT_EQ(second.size(), 3u);
        EXPECT_GT(infoPlayer::cointPlayer, coinsAfterFirst);
        // Only moving on is left.
        EXPECT_TRUE(buttons().activeSelf());
        EXPECT_FALSE(videoButtonShown());
        // The video would still complete, so the keys staying at 0 show that the panel itself
        // refuses another round.
        chests->getKeyVideo();
        frames(3);
        EXPECT_EQ(chests->countKey, 0) << "no third round";
        // The next visit starts with every chest closed and no caption.
        chests->gameObject().setActive(false);
        // Switching the panel back on starts the next visit, which must clear the hat's name as
        // well as hide the caption.
        chests->gameObject().setActive(true);
        frames(1);
        EXPECT_FALSE(captionShown());
        EXPECT_EQ(chests->txtHatReward->text, "");
    }
}

// After a cancelled video the visit stays where it was, with the video still on offer and no
// second round begun.
TEST_F(KeyChests, ACancelledVideoLeavesTheButtons) {
    enter();
    for (int i : {0, 1, 2}) open(i);
    adsAnswer(engine::AdOutcome::Cancel);
    chests->getKeyVideo();
    frames(3);
    EXPECT_FALSE(chests->isOpenSecond);
    EXPECT_EQ(chests->countKey, 0);
    EXPECT_TRUE(buttons().activeSelf());
    EXPECT_TRUE(videoButtonShown());
}

TEST_F(KeyChests, WhenTheCoinRowsRunOutTheSmallestPaysAgain) {
    // Three coin rows for three keys: the first round uses them all up in any order, so its total
    // is 90 whichever chest gives what.
    enter(3, coinRows({50, 10, 30}));
    for (int i : {0, 1, 2}) open(i);
    // Turn 2 keeps the hat for the third chest, so the two chests opened next have to pay coins
    // although no unused row is left.
    secondRound(2);
    open(3);
    EXPECT_EQ(amount(3), 10) << "every coin row was given: the smallest again";
    open(4);
    EXPECT_EQ(amount(4), 10);
    // 90 from the first round and the smallest row twice: 110.
    EXPECT_EQ(infoPlayer::cointPlayer, 50 + 10 + 30 + 10 + 10);
}

TEST_F(KeyChests, TheHatChestPaysCoinsWhenEveryHatIsOwned) {
    catalogue->grant(typeShop::Hat, 1);
    catalogue->grant(typeShop::Hat, 4);
    enter();
    for (int i : {0, 1, 2}) open(i);
    // Turn 0 makes the next chest opened the hat chest, whichever it is; chest 5 is used here.
    secondRound(0);
    const int before = infoPlayer::cointPlayer;
    open(5);
    ASSERT_GT(amount(5), 0) << "a coin prize, named on the chest";
    EXPECT_EQ(box(5)->iconGift->sprite.name, "coin");
    // The balance has to grow by exactly the amount on the chest, so the replacement prize is both
    // shown and paid.
    EXPECT_EQ(infoPlayer::cointPlayer, before + amount(5));
    EXPECT_FALSE(captionShown()) << "no hat caption over coins";
}

TEST_F(KeyChests, MovingOnAsksForAnInterstitialFromLevelIndexFive) {
    // The two values on either side of the limit: index 4 asks for no ad, index 5 for one.
    for (int level : {4, 5}) {
        restart();
        enter();
        infoPlayer::level = level;
        eventLoadLevel::instance = nullptr; // nothing to build here
        chests->eventNext();
        frames(3);
        int interstitials = 0;
        // Other kinds of ad in the journal are left out of the count.
        for (const auto& a : w().system<engine::Services>().journal().takeAds())
            interstitials += a.kind == engine::AdKind::Interstitial ? 1 : 0;
        EXPECT_EQ(interstitials, level > 4 ? 1 : 0) << "level " << level;
    }
}

// Two rounds of three keys open six chests and one of them holds the hat, so five pay coins. The
// rule asks for one row more than that: six pass and five are refused.
TEST(KeyChestRule, TooFewCoinRowsForAVisitAreRefused) {
    // The scene names its components by type, so the types must be registered before the validator
    // reads it.
    registerAllComponents();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("br-chest-rows-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Files left by an earlier run would be validated along with this scene.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // Each call overwrites the same scene file, so a validation sees just the row count asked for.
    auto scene = [&](int coinRows) {
        std::string rows;
        for (int i = 0; i < coinRows; ++i) rows += R"({"coint": 10}, )";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the validator opens it.
        std::ofstream(dir / "scenes" / "S.json") << R"({"name": "S", "roots": [
            {"name": "Loader", "components": [{"type": "eventLoadLevel", "allKey": 3}]},
            {"name": "Chests", "components": [{"type": "eventGiftKey", "listDataGiftKey": [)" + rows + R"({"isHat": true}]}]}]})";
        std::vector<std::string> out;
        // A scene this small may break other rules too, so only the messages of the rule about
        // coin rows are kept.
        for (auto& p : engine::ContentValidator::instance().validate(dir.string()))
            if (p.rule.find("coin rows") != std::string::npos) out.push_back(p.text());
        return out;
    };
    EXPECT_THAT(scene(6), ::testing::IsEmpty()) << "six coin rows outnumber the five coin chests of a visit";
    EXPECT_THAT(scene(5), ::testing::ElementsAre(::testing::HasSubstr("needs at least 6")));
    fs::remove_all(dir);
}

} // namespace
