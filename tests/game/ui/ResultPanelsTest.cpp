// The win and lose panels: bookkeeping and payout on opening, the count-up,
// the multiplied payout, the progress-gift bar and its hat, the rating
// prompt and the routing onward.
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "game/RunFixture.h"
#include "game/core/infoBoss.h"
#include "game/meta/eventRate.h"
#include "game/meta/panelRate.h"
#include "game/run/GameBonusManager.h"
#include "game/ui/ResultRouting.h"
#include "game/ui/ResultText.h"
#include "game/ui/eventPanelLose.h"
#include "game/ui/eventPanelWin.h"

namespace {

// Builds a small run with a player, hats, a loader and both result panels wired by hand, then
// opens a panel and reads back what it stored, showed and asked for. Tests put their inputs into
// infoPlayer and the panel fields before openWin or openLose, because the counters and the payout
// are settled at opening. After that, frames and seconds carry the world through the count-up, the
// bar, the pop-ups and the button tweens. Results are read from the stored preferences, the log,
// the advert journal and the scale of the buttons, so the waits in the tests have to outlast those
// animations.
class Results : public RunFixture {
public:
    eventPanelWin* win = nullptr;
    eventPanelLose* lose = nullptr;
    eventLoadLevel* loader = nullptr;
    eventRate* rate = nullptr;
    engine::GameObject* winObject = nullptr;
    engine::GameObject* loseObject = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildSound();
        buildPanels();
        buildLevel(1);
        buildPlayer();
        // The gift rows below name hats 2, 3 and 4, and a hat number is used as a child index
        // here, so five children are the fewest that cover them.
        auto* hats = w().createObject("hats", &player->gameObject().transform());
        for (int i = 0; i < 5; ++i) w().createObject("hat" + std::to_string(i), &hats->transform());
        player->parentHat = hats;

        // The loader stays inactive until allKey is set, so it has its key count when it becomes
        // active. The routing cases compare their keys with this 3.
        auto* l = inactive("loader");
        loader = l->addComponent<eventLoadLevel>();
        loader->allKey = 3;
        l->setActive(true);
        panels->showHidePanel(panelType::PanelMain);

        winObject = panelObjects[static_cast<size_t>(panelType::PanelWin)];
        win = winObject->addComponent<eventPanelWin>();
        winObject->addComponent<panelRate>();
        // Round numbers that keep the sums readable: a normal win pays 50, a bonus level 100 plus
        // the coins collected on the track, and each income level adds 10 percent of the base.
        win->cointGiftNomal = 50;
        win->cointGifBonus = 100;
        win->raitoPlus = 10;
        win->claimX = 3;
        win->timeRunCoin = 1;
        win->txtCointAll = text(winObject, "all");
        // The bonus text is a child of rowPlus, so hiding the row takes the text with it. Tests
        // check the row for visibility and the text for its value.
        win->rowPlus = w().createObject("plusRow", &winObject->transform());
        win->txtCointPlus = text(win->rowPlus.get(), "plus");
        win->txtClaimX = text(winObject, "claimLabel");
        win->txtProcess = text(winObject, "percent");
        win->imgBarProcess = image(winObject, "bar");
        win->imgLockProcess = image(winObject, "lock");
        win->imgIconProcess = image(winObject, "icon");
        win->btnClaimX = w().createObject("claim", &winObject->transform());
        win->btnNext = w().createObject("next", &winObject->transform());
        // The pop-up starts hidden, so finding it active later means the panel opened it.
        auto* gift = w().createObject("gift", &winObject->transform());
        win->iconGiftProcess = image(gift, "giftIcon");
        gift->setActive(false);
        win->panelGiftProcess = gift;
        // Three rows that need a different number of wins to fill: 35 percent a win takes three,
        // 25 takes four and 20 takes five. Index 3 is therefore the first one past the end.
        win->listDataProcess = {row(35, "hatA", 2), row(25, "hatB", 3), row(20, "hatC", 4)};
        // The prompt is created inactive for the same reason as the gift pop-up: a test that finds
        // it active knows the win panel showed it.
        auto* prompt = inactive("rate", winObject);
        rate = prompt->addComponent<eventRate>();
        rate->bgRate = w().createObject("bg", &prompt->transform());
        win->panelRate = prompt;

        loseObject = panelObjects[static_cast<size_t>(panelType::PanelLose)];
        lose = loseObject->addComponent<eventPanelLose>();
        lose->cointGift = 20;
        lose->raitoPlus = 10;
        lose->claimX = 3;
        lose->timeRunCoin = 1;
        lose->txtCointAll = text(loseObject, "all");
        lose->rowPlus = w().createObject("plusRow", &loseObject->transform());
        lose->txtCointPlus = text(lose->rowPlus.get(), "plus");
        lose->txtClaimX = text(loseObject, "claimLabel");
        lose->btnClaimX = w().createObject("claim", &loseObject->transform());
        lose->buttonReplay = w().createObject("replay", &loseObject->transform());
        // One frame runs with everything wired, then the log and the advert journal are emptied,
        // so a test sees only what its own steps produce.
        frames(1);
        engine::Log::clear();
        (void)journal().takeAds();
    }

    engine::Ref<engine::Text> text(engine::GameObject* parent, const std::string& name) {
        return w().createObject(name, &parent->transform())->addComponent<engine::Text>();
    }
    engine::Ref<engine::Image> image(engine::GameObject* parent, const std::string& name) {
        return w().createObject(name, &parent->transform())->addComponent<engine::Image>();
    }
    // The ratio is the percentage one win adds to the bar. The hat number is both the child index
    // under parentHat and the number in the stored key, as in HatOpen2.
    static dataProcess row(int ratio, const std::string& sprite, int hat) {
        dataProcess d;
        d.ratioOneProcess = ratio;
        d.sprIcon.name = sprite;
        d.idIcon = hat;
        return d;
    }

    engine::Services& services() { return w().system<engine::Services>(); }
    engine::ServiceJournal& journal() { return services().journal(); }
    // Sets how the next videos end. It has to be called before the press, and the answer itself
    // arrives on a later frame, which is why tests run two frames after pressing.
    void ads(engine::AdOutcome o) { services().localAds()->setOutcome(o); }

    void openWin() { panels->showHidePanel(panelType::PanelWin); }
    void openLose() { panels->showHidePanel(panelType::PanelLose); }
    static int stored(const char* key) { return engine::Prefs::getInt(key); }
    // The next button is brought in by scaling, not by activation: 0 means it is still held back
    // and 1 means it has fully arrived.
    float nextScale() const { return win->btnNext->transform().localScale().x; }
    // Compares whole lines, so a line with extra text around the wanted words does not count.
    bool logged(const std::string& line) const {
        for (const auto& l : engine::Log::lines())
            if (l == line) return true;
        return false;
    }
    // Takes the adverts out of the journal while counting, so call it once, after the last press
    // that should be counted.
    int rewardedAsked() {
        int n = 0;
        for (const auto& a : journal().takeAds()) n += a.kind == engine::AdKind::Rewarded;
        return n;
    }
};

// ---- bookkeeping ----

struct WinCase {
    int level;          // index of the level won
    ::typeBoss boss;
    // The value of indexLevelWhenMax before the win. An ordinary win raises it by one, and a bonus
    // level sets it back to 0.
    int whenMaxBefore;
    // expected
    float cointGift;
    int whenMax;
    int bonusWon;       // indexLevelBonus
    // The number of the bonus level just won, counted from 1: index 4 stores 5. It stays 0 after
    // an ordinary level.
    int saveLevelBonus;
    int enemyGrowth;    // levelUpHPEnemy and levelMinusHp
    // The one boss counter that goes up to 1, or null when the level had no boss.
    const char* bossKey;
};

class WinBookkeeping : public Results, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinBookkeeping, StoresEveryCounterOfTheWonLevel) {
    const WinCase& c = GetParam();
    infoPlayer::level = c.level;
    infoPlayer::indexLevelWhenMax = c.whenMaxBefore;
    // Coins picked up on the track. They must reach the payout on a bonus level alone: 100 + 37 =
    // 137 there, and a plain 50 elsewhere.
    GameBonusManager::allCointGet = 37;
    run->typeBoss = c.boss;
    openWin();
    EXPECT_FLOAT_EQ(win->cointGift, c.cointGift);
    EXPECT_EQ(stored("level"), c.level + 1);
    EXPECT_EQ(stored("indexLevelWhenMax"), c.whenMax);
    EXPECT_EQ(stored("indexLevelBonus"), c.bonusWon);
    EXPECT_EQ(stored("saveLevelBonus"), c.saveLevelBonus);
    EXPECT_EQ(stored("levelUpHPEnemy"), c.enemyGrowth);
    EXPECT_EQ(stored("levelMinusHp"), c.enemyGrowth);
    // Goes through all five boss keys, so a win that raised the wrong boss's counter fails too.
    // The null test comes first in the condition because a std::string must not be built from a
    // null pointer.
    for (const char* key : {"levelUpHPBossBazoka", "levelUpHPBossGatling", "levelUpHPBossBoom", "levelUpHPBossWitch",
                            "levelUpHPBossArcher"})
        EXPECT_EQ(stored(key), c.bossKey && std::string(c.bossKey) == key ? 1 : 0) << key;
    EXPECT_EQ(infoPlayer::level, c.level + 1);
}

// The index counts from 0, so the bonus levels 5 and 10 are indexes 4 and 9. Growth follows the
// parity of the index and is independent of boss and bonus, which is why both kinds appear with
// even and odd indexes.
INSTANTIATE_TEST_SUITE_P(
    Table, WinBookkeeping,
    ::testing::Values(WinCase{0, typeBoss::Enemy, 0, 50, 1, 0, 0, 0, nullptr},       // even index: no growth
                      WinCase{1, typeBoss::Enemy, 1, 50, 2, 0, 0, 1, nullptr},       // odd index: enemies grow
                      WinCase{3, typeBoss::Bazoka, 3, 50, 4, 0, 0, 1, "levelUpHPBossBazoka"},
                      WinCase{4, typeBoss::Enemy, 4, 137, 0, 1, 5, 0, nullptr},      // level 5: bonus, track coins added
                      WinCase{9, typeBoss::Enemy, 4, 137, 0, 1, 10, 1, nullptr},     // level 10: bonus, odd
                      WinCase{2, typeBoss::Gatling, 2, 50, 3, 0, 0, 0, "levelUpHPBossGatling"},
                      WinCase{5, typeBoss::Boom, 0, 50, 1, 0, 0, 1, "levelUpHPBossBoom"},
                      WinCase{6, typeBoss::Witch, 1, 50, 2, 0, 0, 0, "levelUpHPBossWitch"},
                      WinCase{7, typeBoss::Archer, 2, 50, 3, 0, 0, 1, "levelUpHPBossArcher"}));

// ---- payout ----

struct PayCase {
    float base, raito;
    int money;
    // Base plus base × raito / 100 × money, with the fraction of the sum dropped. For 12.5, 10 and
    // one level that is 12.5 + 1.25 = 13.75, so 13 is paid and the bonus text reads 13 - 12.5 =
    // 0.5.
    int paid;           // allCoint
    std::string plus;   // first extra text: the bonus paid, paid - base
    std::string total;  // final total text: what was paid
};

class Payout : public Results, public ::testing::WithParamInterface<PayCase> {};

TEST_P(Payout, PaysOnOpeningAndCountsUpToTheRoundedTotal) {
    const PayCase& c = GetParam();
    // Index 0 is not a bonus level, so the base comes from cointGiftNomal, which the case sets
    // below.
    infoPlayer::level = 0;
    // Starting from 7 instead of 0 tells a payout that is added to the purse from one that
    // overwrites it.
    infoPlayer::cointPlayer = 7;
    infoPlayer::levelUpMoney = c.money;
    win->cointGiftNomal = c.base;
    win->raitoPlus = c.raito;
    openWin();
    EXPECT_EQ(win->allCoint, c.paid);
    EXPECT_EQ(stored("cointPlayer"), 7 + c.paid) << "paid before any animation";
    // Reads the coin label when the panels have one and falls back to the value in memory, so the
    // check holds with either setup.
    EXPECT_EQ(panels->txtCoint.get() ? panels->txtCoint->text : std::to_string(infoPlayer::cointPlayer),
              std::to_string(7 + c.paid));
    EXPECT_EQ(win->txtCointPlus->text, c.plus);
    EXPECT_EQ(win->rowPlus->activeSelf(), c.plus != "0") << "the bonus line shows only with a bonus to add";
    EXPECT_EQ(win->txtCointAll->text, plainNumber(c.base));
    EXPECT_EQ(win->txtClaimX->text, "+" + std::to_string(3 * c.paid));
    // Long enough for the wait before the count, the one second of timeRunCoin and the hiding of
    // the row.
    seconds(3);
    EXPECT_FALSE(win->rowPlus->activeSelf()) << "counted into the total, the bonus line goes";
    EXPECT_EQ(win->txtCointAll->text, c.total);
    EXPECT_EQ(stored("cointPlayer"), 7 + c.paid) << "the count-up pays nothing";
}

// Runs the same table through the lose panel, so the two payouts cannot drift apart. Only the base
// field has another name, and the stored level must stay where it was.
TEST_P(Payout, TheLosePanelPaysTheSameFormula) {
    const PayCase& c = GetParam();
    infoPlayer::cointPlayer = 7;
    infoPlayer::levelUpMoney = c.money;
    lose->cointGift = c.base;
    lose->raitoPlus = c.raito;
    openLose();
    EXPECT_EQ(lose->allCoint, c.paid);
    EXPECT_EQ(stored("cointPlayer"), 7 + c.paid);
    EXPECT_EQ(lose->txtCointPlus->text, c.plus);
    EXPECT_EQ(lose->rowPlus->activeSelf(), c.plus != "0");
    seconds(3);
    EXPECT_FALSE(lose->rowPlus->activeSelf());
    EXPECT_EQ(lose->txtCointAll->text, c.total);
    EXPECT_EQ(stored("level"), 0) << "a loss does not advance the level";
}

// The first and fifth rows have no bonus, for lack of an income level and of a base, and so check
// that the bonus line stays hidden.
INSTANTIATE_TEST_SUITE_P(Table, Payout,
                         ::testing::Values(PayCase{50, 10, 0, 50, "0", "50"},   // no income level: the base
                                           PayCase{50, 10, 3, 65, "15", "65"},
                                           PayCase{20, 10, 3, 26, "6", "26"},
                                           PayCase{33, 7, 3, 39, "6", "39"},   // 6.93: 6 paid, 6 counted
                                           PayCase{0, 10, 5, 0, "0", "0"},
                                           PayCase{12.5f, 10, 1, 13, "0.5", "13"}));

TEST_F(Results, TheCountUpStepIsFixedFromItsFirstFrame) {
    infoPlayer::level = 0;
    infoPlayer::levelUpMoney = 12; // plus = 50 × 0.1 × 12 = 60: one coin a frame at 60 frames a second
    openWin();
    // Steps until the bonus text first changes, which skips the wait before the count without
    // knowing its length. The limit of 120 frames ends the loop if the count never starts.
    for (int i = 0; i < 120 && win->txtCointPlus->text == "60"; ++i) w().step(kFrame);
    // The step was taken from that frame: ceil(60 / 1 × 1/60) = 1.
    EXPECT_EQ(win->txtCointPlus->text, "59");
    // With 59 coins left and a step of 1, 59 frames are needed. A step worked out again from the
    // tripled frame time would be 3 and would finish in 20. The limit of 500 keeps a stuck count
    // from hanging the test.
    int frames = 0;
    while (win->txtCointPlus->text != "0" && frames < 500) {
        w().step(kFrame * 3); // longer frames later do not change the step
        ++frames;
    }
    EXPECT_EQ(frames, 59);
    EXPECT_EQ(win->txtCointAll->text, "110");
}

// ---- multiplied payout ----

struct ClaimCase {
    engine::AdOutcome outcome;
    int presses;
    // The multiplied total includes what opening already paid: 50 comes at once, and a completed
    // video brings the purse to 3 × 50 = 150, not 200.
    int coins;      // after the video, from 0
    bool buttonShown;
};

class MultipliedPayout : public Results, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(MultipliedPayout, PaysClaimXTimesOnceAfterACompletedVideo) {
    const ClaimCase& c = GetParam();
    infoPlayer::level = 0;
    infoPlayer::cointPlayer = 0;
    ads(c.outcome);
    openWin();
    // No frame runs between these presses, so the second and third fall while the first video is
    // still unanswered.
    for (int i = 0; i < c.presses; ++i) win->eventClaimX();
    frames(2);
    // After a completed video this press must pay nothing more. After a cancelled one the button
    // is still there, so the press may ask again, and the second cancel leaves the coins at 50.
    win->eventClaimX(); // pressed again after the answer
    frames(2);
    EXPECT_EQ(stored("cointPlayer"), c.coins);
    EXPECT_EQ(win->btnClaimX->activeSelf(), c.buttonShown);
    EXPECT_TRUE(logged(std::string("Closed rewarded from: Banner Road Sponsors -> Completed ") +
                       (c.outcome == engine::AdOutcome::Complete ? "True" : "False")));
}

INSTANTIATE_TEST_SUITE_P(Table, MultipliedPayout,
                         ::testing::Values(ClaimCase{engine::AdOutcome::Complete, 1, 150, false},
                                           ClaimCase{engine::AdOutcome::Complete, 3, 150, false},  // pressed during the video
                                           ClaimCase{engine::AdOutcome::Cancel, 1, 50, true},
                                           ClaimCase{engine::AdOutcome::Cancel, 2, 50, true}));

TEST_F(Results, ACompletedVideoInTheFirstSecondStopsTheCountUp) {
    infoPlayer::level = 0;
    infoPlayer::levelUpMoney = 4; // plus 20
    openWin();
    // Pressed before the count has begun. The payout is 50 + 20 = 70, and three times that is 210.
    // ads() is not called here, so the test relies on the starting outcome being a completed
    // video.
    win->eventClaimX();
    frames(2);
    EXPECT_EQ(win->txtCointAll->text, "210");
    EXPECT_EQ(win->txtCointPlus->text, "0");
    EXPECT_FALSE(win->rowPlus->activeSelf());
    seconds(3);
    EXPECT_EQ(win->txtCointAll->text, "210") << "the count-up never wrote over the multiplied total";
    EXPECT_EQ(stored("cointPlayer"), 210);
}

TEST_F(Results, ACompletedVideoOnTheLosePanelStopsTheCountUp) {
    infoPlayer::cointPlayer = 0;
    infoPlayer::levelUpMoney = 4; // 20 + 8
    openLose();
    // Unlike the win panel's test, this one waits until the count is under way, so the video has
    // to stop a running count. The total is 3 × (20 + 8) = 84.
    seconds(1.05); // counting
    lose->eventClaimX();
    frames(2);
    EXPECT_EQ(lose->txtCointAll->text, "84");
    seconds(3);
    EXPECT_EQ(lose->txtCointAll->text, "84") << "the count-up never wrote over the multiplied total";
    EXPECT_EQ(stored("cointPlayer"), 84);
    // The replay button normally follows the end of the count, so it must still come in when the
    // count is cut short.
    EXPECT_FLOAT_EQ(lose->buttonReplay->transform().localScale().x, 1.0f);
}

TEST_F(Results, TheLosePanelsVideoButtonStaysHiddenOnceUsed) {
    infoPlayer::cointPlayer = 0;
    openLose();
    // Two presses within one video pay once: 3 × 20 = 60. The second opening below adds the plain
    // 20, which gives 80.
    lose->eventClaimX();
    lose->eventClaimX();
    frames(2);
    EXPECT_EQ(stored("cointPlayer"), 60);
    EXPECT_FALSE(lose->btnClaimX->activeSelf());
    panels->showHidePanel(panelType::PanelMain);
    openLose();
    EXPECT_FALSE(lose->btnClaimX->activeSelf()) << "a second loss shows no claim button";
    EXPECT_EQ(stored("cointPlayer"), 80);
}

TEST_F(Results, TheReplayButtonComesOneFrameAfterTheCountEnds) {
    infoPlayer::levelUpMoney = 0; // nothing to count: it comes at the first step
    openLose();
    EXPECT_FLOAT_EQ(lose->buttonReplay->transform().localScale().x, 0.0f);
    // These waits cover the second before the count, the frame on which the empty count ends and
    // the time the button takes to grow to full size.
    seconds(1);
    frames(1);
    seconds(1.1);
    EXPECT_FLOAT_EQ(lose->buttonReplay->transform().localScale().x, 1.0f);
}

// ---- progress gift ----

struct BarCase {
    // The row of listDataProcess being filled and the percentage reached so far.
    int index, now;
    int nowAfter, indexAfter;
    bool gift;     // the pop-up opens
    // Differs from nowAfter when the bar fills: the text stops at 100 while the stored value is
    // already back at 0.
    int percentShown; // the bar's text when it stops
};

class ProgressBar : public Results, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBar, CommitsAtOnceAndWrapsAt100) {
    const BarCase& c = GetParam();
    infoPlayer::level = 1; // the win raises it to 2: no rating prompt
    infoPlayer::indexProcess = c.index;
    infoPlayer::processNow = c.now;
    openWin();
    seconds(1.1);
    EXPECT_EQ(stored("processNow"), c.nowAfter) << "stored before the bar moves";
    EXPECT_EQ(stored("indexProcess"), c.indexAfter);
    // Frame by frame the text climbs from the old value and never passes full.
    int last = c.now;
    // Covers 90 frames, one and a half seconds, of the bar's movement. Checking every frame
    // catches a text that jumps back to 0 at the wrap, which a check at the end would miss.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        // The percent sign is checked before std::stoi reads the number, which stops at the first
        // character that is not a digit.
        ASSERT_EQ(win->txtProcess->text.back(), '%');
        const int percent = std::stoi(win->txtProcess->text);
        EXPECT_GE(percent, last) << "frame " << i;
        EXPECT_LE(percent, 100) << "frame " << i;
        // A one-sided check: the bar may not run more than half a percent ahead of its text, which
        // allows for rounding.
        EXPECT_LE(win->imgBarProcess->fillAmount() * 100.0f, percent + 0.5f) << "the bar matches its text";
        last = percent;
    }
    EXPECT_EQ(last, c.percentShown);
    seconds(1.5);
    EXPECT_EQ(win->panelGiftProcess->activeSelf(), c.gift);
    if (c.gift) {
        // The pop-up shows the row that was just filled. The stored index has already moved on, so
        // the sprite is looked up with the index from before the win.
        EXPECT_EQ(win->iconGiftProcess->sprite.name, win->listDataProcess[size_t(c.index)].sprIcon.name);
    }
    EXPECT_FLOAT_EQ(nextScale(), 1.0f) << "the next button comes in either way";
}

// A win adds the row's ratio: 70 + 35 = 105 drops the extra 5 and starts the next row at 0, while
// 75 + 25 lands on 100 exactly. Filling row 2 stores index 3, which is past the end.
INSTANTIATE_TEST_SUITE_P(Table, ProgressBar,
                         ::testing::Values(BarCase{0, 0, 35, 0, false, 35},
                                           BarCase{0, 35, 70, 0, false, 70},
                                           BarCase{0, 70, 0, 1, true, 100},   // full, the overshoot dropped
                                           BarCase{0, 99, 0, 1, true, 100},
                                           BarCase{1, 75, 0, 2, true, 100},   // exactly full
                                           BarCase{2, 80, 0, 3, true, 100})); // the last row still offers its hat

TEST_F(Results, ATrackThatRanOutBringsTheNextButtonAlone) {
    // Just past the last row, far past it, and below zero: an index outside the list on either
    // side must not be used to read a row.
    for (int index : {3, 7, -1}) {
        SCOPED_TRACE(index);
        infoPlayer::level = 1;
        infoPlayer::indexProcess = index;
        infoPlayer::processNow = 0;
        // The win is expected to leave this key alone, so it has to be stored here for the check
        // below to have something to compare with.
        engine::Prefs::setInt("indexProcess", index);
        (void)sounds();
        openWin();
        // At 0.45 seconds the button is still held back, and 1.2 seconds later it is fully in.
        // Both checks together show that it is animated in and not simply left visible.
        seconds(0.45);
        EXPECT_FLOAT_EQ(nextScale(), 0.0f);
        seconds(1.2);
        EXPECT_FLOAT_EQ(nextScale(), 1.0f);
        EXPECT_FALSE(win->panelGiftProcess->activeSelf());
        EXPECT_EQ(stored("indexProcess"), index) << "nothing advances past the end";
        for (const auto& s : sounds()) EXPECT_EQ(s.find("audioClipProcess"), std::string::npos) << "no progress sound";
        // Leaves the win panel so that the next index gets a fresh opening.
        panels->showHidePanel(panelType::PanelMain);
    }
}

TEST_F(Results, TheGiftsHatIsOwnedAndWornOnlyAfterACompletedVideo) {
    infoPlayer::level = 1;
    infoPlayer::indexProcess = 0;
    // 70 + 35 passes 100, so this win fills row 0 and the pop-up offers that row's hat, number 2.
    infoPlayer::processNow = 70;
    openWin();
    seconds(4);
    ASSERT_TRUE(win->panelGiftProcess->activeSelf());
    ads(engine::AdOutcome::Cancel);
    win->claimGiftProcess();
    frames(2);
    EXPECT_EQ(stored("HatOpen2"), 0);
    EXPECT_TRUE(win->panelGiftProcess->activeSelf()) << "a cancelled video leaves the offer";
    ads(engine::AdOutcome::Complete);
    win->claimGiftProcess();
    win->claimGiftProcess();
    frames(2);
    EXPECT_EQ(stored("HatOpen2"), 1);
    EXPECT_EQ(stored("hatSelect"), 2);
    // One request for the cancelled video and one for the completed one. A third would mean the
    // repeated press got through.
    EXPECT_EQ(rewardedAsked(), 2) << "the second press during the video asked for nothing";
    EXPECT_TRUE(player->parentHat->transform().child(2)->gameObject().activeSelf());
    EXPECT_FALSE(win->panelGiftProcess->activeSelf());
}

TEST_F(Results, ClosingTheGiftGivesNothingAndBringsTheNextButton) {
    infoPlayer::level = 1;
    infoPlayer::indexProcess = 0;
    infoPlayer::processNow = 70;
    openWin();
    seconds(4);
    // The button may already have come in by now. It is put back to 0 and its tweens are stopped,
    // so that closeGift alone can account for the scale of 1 below.
    win->btnNext->transform().setLocalScale(engine::Vec3(0.0f));
    engine::Tween::killTweensOf(win->btnNext->transform());
    win->closeGift();
    seconds(1.6);
    EXPECT_FLOAT_EQ(nextScale(), 1.0f);
    EXPECT_EQ(stored("HatOpen2"), 0);
    EXPECT_EQ(stored("indexProcess"), 1) << "the gift row is passed";
}

// ---- rating prompt ----

struct RateCase {
    // The index of the level won, so 4 is the fifth level.
    int levelWon;
    int isRate;
    bool prompt;
};

class RatePrompt : public Results, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePrompt, ShowsOnEveryFifthLevelUntilAnswered) {
    infoPlayer::level = GetParam().levelWon;
    infoPlayer::isRate = GetParam().isRate;
    openWin();
    seconds(4);
    EXPECT_EQ(win->panelRate->activeSelf(), GetParam().prompt);
    EXPECT_FLOAT_EQ(nextScale(), GetParam().prompt ? 0.0f : 1.0f) << "the prompt holds the next button back";
}

// Indexes 4 and 9 are levels 5 and 10. Their neighbours 3 and 5 show that the prompt keeps to the
// multiples of five, and the last row that a stored answer silences it.
INSTANTIATE_TEST_SUITE_P(Table, RatePrompt,
                         ::testing::Values(RateCase{4, 0, true}, RateCase{9, 0, true}, RateCase{5, 0, false},
                                           RateCase{3, 0, false}, RateCase{4, 1, false}));

TEST_F(Results, ALowerAnswerResumesAndAsksAgainLater) {
    infoPlayer::level = 4;
    openWin();
    seconds(4);
    ASSERT_TRUE(win->panelRate->activeSelf());
    // Four stars close the prompt without storing an answer, so isRate stays 0 and a later fifth
    // level can ask again. No page is opened.
    rate->eventRate4Star();
    EXPECT_FALSE(win->panelRate->activeSelf());
    EXPECT_FLOAT_EQ(rate->bgRate->transform().localScale().x, 0.5f);
    seconds(1.6);
    EXPECT_FLOAT_EQ(nextScale(), 1.0f);
    EXPECT_EQ(stored("isRate"), 0);
    EXPECT_TRUE(journal().takeUrls().empty());
}

TEST_F(Results, FiveStarsStoresTheAnswerAndOpensTheStorePage) {
    infoPlayer::level = 4;
    openWin();
    seconds(4);
    rate->eventRate5Star();
    EXPECT_EQ(stored("isRate"), 1);
    EXPECT_EQ(journal().takeUrls(), std::vector<std::string>{services().storePageUrl()});
    // rfind with position 0 can match at the very start and nowhere else, so this checks the
    // prefix of the address.
    EXPECT_EQ(services().storePageUrl().rfind("https://", 0), 0u);
    seconds(1.6);
    EXPECT_FLOAT_EQ(nextScale(), 1.0f);
}

TEST_F(Results, AfterTheRatingAJustCompletedGiftOpensItsPopUp) {
    // Level 5 with a bar about to fill makes both pop-ups due after one win. The rating prompt
    // goes first and the gift waits until it is closed.
    infoPlayer::level = 4;
    infoPlayer::indexProcess = 0;
    infoPlayer::processNow = 70;
    openWin();
    seconds(4);
    ASSERT_TRUE(win->panelRate->activeSelf());
    EXPECT_FALSE(win->panelGiftProcess->activeSelf());
    rate->closeRate();
    // Closing the prompt counts as an answer, unlike choosing four stars.
    EXPECT_EQ(stored("isRate"), 1);
    seconds(1.1);
    EXPECT_TRUE(win->panelGiftProcess->activeSelf());
    EXPECT_FLOAT_EQ(nextScale(), 0.0f) << "the next button waits for the pop-up";
}

// ---- routing ----

struct RouteCase {
    bool giftBox;
    int keys;
    int levelAfter; // infoPlayer.level when the button is pressed
    panelType shown;
    // Whether going on builds a level, seen by its name in the log.
    bool built;
    bool interstitial;
};

class Routing : public Results, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, TheLastButtonLeadsOn) {
    const RouteCase& c = GetParam();
    for (int panel = 0; panel < 2; ++panel) {
        SCOPED_TRACE(panel == 0 ? "win" : "lose");
        run->isGiftBox = c.giftBox;
        infoPlayer::key = c.keys;
        panels->showHidePanel(panel == 0 ? panelType::PanelWin : panelType::PanelLose);
        // Set after the panel opens, because opening the win panel raises the level itself. Both
        // panels then route from the same number.
        infoPlayer::level = c.levelAfter;
        engine::Log::clear();
        (void)journal().takeAds();
        if (panel == 0)
            win->eventNextLevel();
        else
            lose->eventRepeatLevel();
        EXPECT_TRUE(shown(c.shown));
        frames(2); // adverts are answered, and journaled, on a later frame
        // Level names count from 1, so infoPlayer.level 3 is logged as Level04.
        EXPECT_EQ(logged("Level0" + std::to_string(c.levelAfter + 1)), c.built);
        bool inter = false;
        for (const auto& a : journal().takeAds()) inter = inter || a.kind == engine::AdKind::Interstitial;
        EXPECT_EQ(inter, c.interstitial);
    }
}

// The gift box goes before complete keys, and neither detour shows an interstitial although level
// 3 is high enough for one. Levels 1 and 2 stand on both sides of the first interstitial. Four
// keys lead to the main panel, so the chests open on exactly 3, not on 3 or more.
INSTANTIATE_TEST_SUITE_P(Table, Routing,
                         ::testing::Values(RouteCase{true, 3, 3, panelType::PanelGiftBox, false, false},
                                           RouteCase{true, 0, 3, panelType::PanelGiftBox, false, false},
                                           RouteCase{false, 3, 3, panelType::PanelGiftKey, false, false},
                                           RouteCase{false, 2, 1, panelType::PanelMain, true, false},
                                           RouteCase{false, 2, 2, panelType::PanelMain, true, true},
                                           RouteCase{false, 4, 5, panelType::PanelMain, true, true}));

} // namespace
