// The daily calendar: the date rules, claims and video claims, hat days, the
// streak by local date and the stored keys; the line that counts down to the
// next gift where the claim buttons were.
#include "MetaFixture.h"
#include "game/meta/dailyNextGift.h"
#include "game/meta/eventDaily.h"

namespace {

using engine::DateTime;
using engine::Prefs;

// Noon is the default hour, so cases that leave it out differ by date alone; cases about the time
// of day pass an hour.
DateTime on(int y, int m, int d, int h = 12) { return DateTime::fromParts(y, m, d, h); }

// `last` is the stored date and `today` the clock; the three flags are the answer expected from
// decideDaily. `paid` is separate because a restamp moves the stored date back while the date last
// paid stays where it was.
struct DateCase {
    const char* name;
    std::optional<DateTime> last;
    DateTime today;
    bool claimable;
    bool broken;
    bool restamp = false;
    std::optional<DateTime> paid = std::nullopt; // the date last paid; none: the stored date
};

TEST(DailyDates, DecideByLocalDate) {
    // The February rows differ by leap year: 1 March follows 28 February in 2026, but in 2028 the
    // 29th lies between and breaks the streak. In the rows with a paid date of 5 March 2026 and a
    // stored date of 2025, that same day pays nothing, 6 March continues the streak and 8 March
    // breaks it, so the gap is counted from the paid date. When the clock is still in 2025, behind
    // the paid date, the stored date decides.
    const DateCase cases[] = {
        {"never claimed", std::nullopt, on(2026, 3, 4), true, true},
        {"same day, later hour", on(2026, 3, 4, 0), on(2026, 3, 4, 23), false, false},
        {"next day, just past midnight", on(2026, 3, 4, 23), on(2026, 3, 5, 0), true, false},
        {"a gap of one date", on(2026, 3, 4), on(2026, 3, 6), true, true},
        {"month end", on(2026, 1, 31), on(2026, 2, 1), true, false},
        {"end of February", on(2026, 2, 28), on(2026, 3, 1), true, false},
        {"end of February, leap year skips the 29th", on(2028, 2, 28), on(2028, 3, 1), true, true},
        {"year end", on(2026, 12, 31), on(2027, 1, 1), true, false},
        {"clock set back a day", on(2026, 3, 5), on(2026, 3, 4), false, false, true},
        {"clock set back a year", on(2026, 3, 5), on(2025, 3, 5), false, false, true},
        {"clock set back years, far ahead stored date", on(2030, 3, 5), on(2026, 3, 5), false, false, true},
        {"back on the date last paid after a restamp", on(2025, 3, 5), on(2026, 3, 5), false, false, true,
         on(2026, 3, 5)},
        {"the day after the date last paid, restamped earlier", on(2025, 3, 5), on(2026, 3, 6), true, false, false,
         on(2026, 3, 5)},
        {"a gap after the date last paid, restamped earlier", on(2025, 3, 5), on(2026, 3, 8), true, true, false,
         on(2026, 3, 5)},
        {"the day after a restamp, paid date ahead", on(2025, 3, 5), on(2025, 3, 6), true, false, false,
         on(2026, 3, 5)},
    };
    for (const DateCase& c : cases) {
        // A row without its own paid date passes the stored date twice, so both agree; the "never
        // claimed" row passes none for both.
        const dailyDecision d = decideDaily(c.last, c.today, c.paid ? c.paid : c.last);
        EXPECT_EQ(d.claimable, c.claimable) << c.name;
        EXPECT_EQ(d.streakBroken, c.broken) << c.name;
        EXPECT_EQ(d.restamp, c.restamp) << c.name;
    }
}

class Daily : public MetaFixture {
public:
    engine::ManualClock* clock = nullptr;
    eventDaily* daily = nullptr;
    engine::GameObject* buttons = nullptr;
    engine::GameObject* videoButton = nullptr;
    engine::GameObject* badge = nullptr;
    engine::GameObject* line = nullptr;
    engine::Text* lineTitle = nullptr;
    engine::Text* lineTime = nullptr;
    // The parts of a day card that the checks read back. The world's objects are held here by
    // plain pointers, so they are good only as long as those objects exist.
    struct Card {
        engine::Image* bg;
        engine::GameObject* light;
        engine::GameObject* tick;
        engine::Text* amount;
    };
    std::vector<Card> faces;

    void SetUp() override {
        MetaFixture::SetUp();
        auto c = std::make_unique<engine::ManualClock>(on(2026, 3, 4, 9));
        // Take the pointer before the move, since `c` is empty afterwards. The world then owns the
        // clock, and tests change the time through this pointer.
        clock = c.get();
        w().setClock(std::move(c));
        buildProfile();
        buildSound();
        buildCatalogue();
        // The object stays inactive until the badge is assigned, so the component does not become
        // active with that field still null.
        auto* main = inactive("main");
        auto* up = main->addComponent<eventUpgrade>();
        badge = w().createObject("badge", &main->transform());
        up->iconNotiDaily = badge;
        main->setActive(true);
    }

    // Days of 50, 100, 150 coins, then a hat day, unless rows are given.
    void buildDaily(std::vector<int> coins = {50, 100, 150, 0}) {
        faces.clear();
        // The panel is built inactive, and open() switches it on once rows, cards, buttons and the
        // countdown line are all in place. A field filled after that would come too late for the
        // opening.
        auto* o = inactive("daily");
        daily = o->addComponent<eventDaily>();
        // The number of days comes from the rows, so rows, cards and the length of the streak
        // agree. With the default four rows the valid streak indexes are 0 to 3, and a claim on
        // the fourth day leads back to 0.
        daily->allCountDay = static_cast<int>(coins.size());
        daily->claimX = 3;
        // Three different names let a test tell from the sprite alone whether a card was drawn as
        // claimed, current or other.
        daily->sprItemSelected.name = "claimed";
        daily->sprItemSelect.name = "now";
        daily->sprItemNotSelect.name = "other";
        for (int c : coins) {
            giftDaily row;
            row.cointGif = c;
            // Zero coins marks a hat day, which is also why its amount text is expected to be
            // empty.
            row.sprGift.name = c > 0 ? "coin" : "hat";
            daily->listDataGift.push_back(row);
            auto* card = w().createObject("card", &o->transform());
            Card f{card->addComponent<engine::Image>(), w().createObject("light", &card->transform()),
                   w().createObject("tick", &card->transform()),
                   w().createObject("amount", &card->transform())->addComponent<engine::Text>()};
            faces.push_back(f);
            eventItemDayDaily item;
            item.bgItem = f.bg;
            item.iconItem = w().createObject("icon", &card->transform())->addComponent<engine::Image>();
            item.lightItem = f.light;
            item.iconTick = f.tick;
            item.bgSelected = w().createObject("frame", &card->transform());
            item.txtDay = w().createObject("day", &card->transform())->addComponent<engine::Text>();
            item.txtCoint = f.amount;
            daily->listItemDay.push_back(item);
        }
        buttons = w().createObject("buttons", &o->transform());
        // The video button is a child of the button row, so a hat day can hide it alone while a
        // claim hides the whole row.
        videoButton = w().createObject("video", &buttons->transform());
        daily->parentBtn = buttons;
        daily->btnClaimX = videoButton;
        auto* next = o->addComponent<dailyNextGift>();
        line = w().createObject("line", &o->transform());
        // The line starts hidden, so a test that finds it active knows the component switched it
        // on.
        line->setActive(false);
        lineTitle = w().createObject("title", &line->transform())->addComponent<engine::Text>();
        lineTime = w().createObject("time", &line->transform())->addComponent<engine::Text>();
        next->lineNextGift = line;
        next->txtTitle = lineTitle;
        next->txtTime = lineTime;
    }

    void open() {
        // Activating the panel is followed by one frame, so the checks see it after its components
        // have had a turn to run.
        daily->gameObject().setActive(true);
        frames(1);
    }
    void close() {
        daily->gameObject().setActive(false);
        frames(1);
    }
    // The clock moves while the panel is closed, so the new date is first met on opening. Setting
    // the clock with the panel open is a different case, in which the calendar keeps its old
    // state.
    void reopenOn(DateTime t) {
        close();
        clock->set(t);
        open();
    }
    // Which card glows as claimable; -1 when none.
    int glowing() const {
        // If several cards were lit, the last one would win, so an expected 0 also proves that no
        // later card glows.
        int at = -1;
        for (size_t i = 0; i < faces.size(); ++i)
            if (faces[i].light->activeSelf()) at = static_cast<int>(i);
        return at;
    }
    int ticked() const {
        int n = 0;
        for (const Card& f : faces) n += f.tick->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(Daily, FirstStartShowsDayOneClaimableAndAmounts) {
    buildDaily();
    open();
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_TRUE(videoButton->activeSelf());
    EXPECT_EQ(glowing(), 0);
    EXPECT_EQ(faces[0].bg->sprite.name, "now");
    EXPECT_EQ(faces[1].bg->sprite.name, "other");
    EXPECT_EQ(faces[0].amount->text, "+ 50");
    EXPECT_EQ(faces[3].amount->text, "");
    // The wait flag is 0 while a gift can be claimed and becomes 1 once it has been taken.
    EXPECT_EQ(Prefs::getInt("isFinishWaitTimeDaily"), 0);
}

TEST_F(Daily, PlainClaimPaysOnceAndStoresTheDate) {
    buildDaily();
    open();
    // The argument picks the kind of claim: false pays the plain amount at once, true first goes
    // through a video and pays the amount times claimX.
    daily->getGift(false);
    EXPECT_EQ(infoPlayer::cointPlayer, 50);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(Prefs::getInt("countToday"), 1);
    EXPECT_EQ(Prefs::getInt("isFinishWaitTimeDaily"), 1);
    // The date is stored as text with two-digit month and day, and again as three numbers. The
    // padding matters: "2026:3:4" is treated as no date at all.
    EXPECT_EQ(Prefs::getString("timeDailySave"), "2026:03:04");
    EXPECT_EQ(Prefs::getInt("yearSave"), 2026);
    EXPECT_EQ(Prefs::getInt("monthSave"), 3);
    EXPECT_EQ(Prefs::getInt("daySave"), 4);
    EXPECT_EQ(Prefs::getInt("cointPlayer"), 50);
    // A second press, and a reopening the same date, pay nothing and show no buttons.
    daily->getGift(false);
    reopenOn(on(2026, 3, 4, 22));
    daily->getGift(false);
    EXPECT_EQ(infoPlayer::cointPlayer, 50);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_EQ(glowing(), -1);
    EXPECT_EQ(ticked(), 1);
    EXPECT_EQ(faces[0].bg->sprite.name, "claimed");
}

// The game left open past midnight: the badge comes with the new date, not at the next visit.
TEST_F(Daily, TheBadgeComesBackWithANewDateWhileTheGameIsOpen) {
    buildDaily();
    open();
    daily->getGift(false);
    frames(1);
    EXPECT_FALSE(badge->activeSelf());
    clock->set(DateTime::fromParts(2026, 3, 4, 23, 59, 0));
    frames(2);
    EXPECT_FALSE(badge->activeSelf()) << "still the claimed date";
    // Just 90 seconds pass on the clock, from 23:59:00 to 00:00:30, but the date changes, and that
    // alone must bring the badge back without reopening the panel.
    clock->set(DateTime::fromParts(2026, 3, 5, 0, 0, 30));
    frames(1);
    EXPECT_TRUE(badge->activeSelf());
}

TEST_F(Daily, VideoClaimMultipliesAndACancelledVideoChangesNothing) {
    buildDaily();
    open();
    // The answer is set before the claim asks for the video, and the frames afterwards give it
    // time to arrive. A cancel must leave the day open, or the second try below could not pay.
    adsAnswer(engine::AdOutcome::Cancel);
    daily->getGift(true);
    frames(2);
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    EXPECT_TRUE(buttons->activeSelf());
    adsAnswer(engine::AdOutcome::Complete);
    daily->getGift(true);
    frames(2);
    // Day one's 50 coins times claimX of 3. The streak still moves by one day, not three.
    EXPECT_EQ(infoPlayer::cointPlayer, 150);
    EXPECT_EQ(Prefs::getInt("countToday"), 1);
    EXPECT_FALSE(buttons->activeSelf());
}

TEST_F(Daily, HatDaysGiveHat39FirstThen40AndHideTheVideoClaim) {
    buildDaily({0, 0});
    open();
    EXPECT_FALSE(videoButton->activeSelf());
    daily->getGift(false);
    // Each hat must reach both the stored key and the catalogue's open list. indexGiftDaily goes
    // from 1 to 2 over the two claims, in step with hats 39 and 40.
    EXPECT_EQ(Prefs::getInt("HatOpen39"), 1);
    EXPECT_TRUE(menuProductShop::contains(catalogue->listHatOpen, 39));
    EXPECT_EQ(infoPlayer::indexGiftDaily, 1);
    reopenOn(on(2026, 3, 5));
    daily->getGift(false);
    EXPECT_EQ(Prefs::getInt("HatOpen40"), 1);
    EXPECT_TRUE(menuProductShop::contains(catalogue->listHatOpen, 40));
    EXPECT_EQ(infoPlayer::indexGiftDaily, 2);
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
}

// Claims on the dates given (days after 4 March); the streak index the panel
// opens with on the last one.
struct StreakCase {
    const char* name;
    std::vector<int> claimDays;
    int openDay;
    int expectIndex;
    bool expectClaimable;
};

TEST_F(Daily, StreakFollowsTheLocalDate) {
    // Day numbers are offsets, so -1 is 3 March. In the last row, claims on 4 and 5 March bring
    // the index to 2; the visit on 3 March pays nothing, and 6 March is the day after the last
    // paid date, so index 2 is kept and claimable. In the second row, 7 March is skipped, so
    // opening on the 8th starts again at 0.
    const StreakCase cases[] = {
        {"three days in a row", {0, 1, 2}, 3, 3, true},
        {"claim day 3, skip a date", {0, 1, 2}, 4, 0, true},
        {"after the last day the calendar starts over", {0, 1, 2, 3}, 4, 0, true},
        {"clock set back after a claim", {0, 1}, 0, 2, false},
        {"clock back then forward keeps the streak", {0, 1, -1}, 2, 2, true},
    };
    for (const StreakCase& c : cases) {
        // Every row starts from a fresh state and a newly built panel, so no streak or stored date
        // carries over from the row before.
        restart();
        buildDaily();
        open();
        for (int day : c.claimDays) {
            reopenOn(on(2026, 3, 4, 9).addDays(day));
            daily->getGift(false);
        }
        reopenOn(on(2026, 3, 4, 9).addDays(c.openDay));
        EXPECT_EQ(daily->countToday, c.expectIndex) << c.name;
        EXPECT_EQ(buttons->activeSelf(), c.expectClaimable) << c.name;
        EXPECT_EQ(glowing(), c.expectClaimable ? c.expectIndex : -1) << c.name;
    }
}

TEST_F(Daily, ClockSetBackNeitherPaysTwiceNorLocksForGood) {
    buildDaily();
    clock->set(on(2026, 3, 10));
    open();
    daily->getGift(false);
    reopenOn(on(2026, 3, 8));
    daily->getGift(false);
    // The video claim must be refused as well; the two frames give a late payment time to show up
    // in the coin check.
    daily->getGift(true);
    frames(2);
    EXPECT_EQ(infoPlayer::cointPlayer, 50) << "a clock set back pays again";
    EXPECT_EQ(Prefs::getString("timeDailySave"), "2026:03:08") << "today counts as claimed";
    // Reopening on the 8th moved the stored date there, so the 9th counts as the next day and pays
    // day two: 50 + 100 = 150. Had the stored date stayed at the 10th, nothing could be claimed
    // before the 11th.
    reopenOn(on(2026, 3, 9));
    daily->getGift(false);
    EXPECT_EQ(infoPlayer::cointPlayer, 150) << "the next date pays day 2: never locked out for long";
}

// Back a year and forward again, over and over in one real day.
TEST_F(Daily, ClockBackAndForthPaysOnceForEachNewDate) {
    struct Case {
        const char* what;
        int forwardTo;  // days after the first claim the clock returns to, each round
        int coins;      // paid in all after six rounds
    } cases[] = {
        {"back to the date claimed", 0, 50},
        {"forward to the next date each round", 1, 50 + 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        buildDaily();
        clock->set(on(2026, 3, 10));
        open();
        daily->getGift(false);
        for (int round = 0; round < 6; ++round) {
            // Going back a year restamps the stored date to 2025, so on the way forward only the
            // date last paid can stop a second payment.
            reopenOn(on(2025, 3, 10));
            daily->getGift(false);
            // With forwardTo 1, the first round reaches 11 March, the day after the paid date, and
            // adds 100 to the first 50. The other five rounds return to a date already paid and
            // add nothing.
            reopenOn(on(2026, 3, 10).addDays(c.forwardTo));
            daily->getGift(false);
        }
        EXPECT_EQ(infoPlayer::cointPlayer, c.coins);
    }
}

TEST_F(Daily, StoredDateThatDoesNotParseCountsAsNeverClaimed) {
    // Besides plain garbage, the texts cover a month out of range, a day February does not have,
    // missing zero padding and a trailing character.
    for (const char* text : {"garbage", "2026:13:01", "2026:02:30", "2026:3:4", "2026:03:04x"}) {
        restart();
        Prefs::setString("timeDailySave", text);
        // A streak of 2 and a set wait flag are stored on purpose: without a readable date both
        // must be ignored, and the panel opens on day one with its buttons shown.
        Prefs::setInt("countToday", 2);
        Prefs::setInt("isFinishWaitTimeDaily", 1);
        buildDaily();
        open();
        EXPECT_TRUE(buttons->activeSelf()) << text;
        EXPECT_EQ(daily->countToday, 0) << text;
        EXPECT_EQ(glowing(), 0) << text;
    }
}

TEST_F(Daily, DamagedStreakCounterStartsOver) {
    for (int stored : {-3, 5, 1000}) {
        restart();
        // This is the day before the fixture's clock, so the date alone would continue the streak.
        // The fall back to 0 therefore comes from the counter, which lies outside 0 to 3 in each
        // case.
        Prefs::setString("timeDailySave", "2026:03:03");
        Prefs::setInt("countToday", stored);
        buildDaily();
        open();
        EXPECT_EQ(daily->countToday, 0) << stored;
        daily->getGift(false);
        EXPECT_EQ(infoPlayer::cointPlayer, 50) << stored;
    }
}

// `secondsLeft` is 0 both when the line is hidden and when the gift is ready, so `shown` and
// `ready` are needed to tell the two apart.
struct NextGiftCase {
    const char* name;
    bool buttonsShown;
    std::optional<DateTime> last;
    DateTime now;
    bool shown;
    bool ready;
    int secondsLeft;
};

TEST(DailyNextGift, CountsDownToTheMidnightAfterTheClaim) {
    const DateTime claimed = DateTime::fromParts(2026, 12, 23, 9, 30);
    // The wait runs to the midnight that ends the stored date, whatever the clock says. With 24
    // December stored and the clock at 22:00 on the 23rd, that is 2 + 24 = 26 hours. Half a second
    // left counts as 1, so the countdown does not reach 0 before the gift is ready.
    const NextGiftCase cases[] = {
        {"buttons shown: no line", true, claimed, claimed, false, false, 0},
        {"nothing stored: no line", false, std::nullopt, claimed, false, false, 0},
        {"right after a morning claim", false, claimed, claimed, true, false, 14 * 3600 + 30 * 60},
        {"a claim at midnight waits a whole day", false, DateTime::fromParts(2026, 12, 23),
         DateTime::fromParts(2026, 12, 23), true, false, 86400},
        {"a second before midnight", false, claimed, DateTime::fromParts(2026, 12, 23, 23, 59, 59), true, false, 1},
        {"part of a second rounds up", false, claimed, DateTime::fromParts(2026, 12, 23, 23, 59, 59, 500), true, false,
         1},
        {"at midnight the gift is ready", false, claimed, DateTime::fromParts(2026, 12, 24), true, true, 0},
        {"past midnight, still ready", false, claimed, DateTime::fromParts(2026, 12, 24, 0, 0, 1), true, true, 0},
        {"year end", false, DateTime::fromParts(2026, 12, 31, 18), DateTime::fromParts(2026, 12, 31, 23), true, false,
         3600},
        {"clock set back a day: the day after the stored date", false, DateTime::fromParts(2026, 12, 24, 8),
         DateTime::fromParts(2026, 12, 23, 22), true, false, 26 * 3600},
    };
    for (const NextGiftCase& c : cases) {
        const nextGiftState s = decideNextGift(c.buttonsShown, c.last, c.now);
        EXPECT_EQ(s.shown, c.shown) << c.name;
        EXPECT_EQ(s.ready, c.ready) << c.name;
        EXPECT_EQ(s.secondsLeft, c.secondsLeft) << c.name;
    }
}

// One day of the panel, step by step: each step opens, claims or moves the
// clock with the panel open, then the panel is drawn once.
enum class PanelMove { Open, Claim, ClockWhileOpen, Reopen };

// A Claim step ignores `at` and happens at the time the previous step left on the clock. `title`
// and `time` are compared only when `line` is true.
struct LineStep {
    const char* name;
    PanelMove step;
    DateTime at; // the clock for Open, ClockWhileOpen and Reopen
    bool buttons;
    bool line;
    const char* title;
    const char* time;
};

TEST_F(Daily, LineShowsWhereTheButtonsWereUntilTheNextDate) {
    // The steps share one panel and depend on their order. The second claim, for example, happens
    // at 00:00:05, the time set by the reopening before it, which leaves 23:59:55.
    const LineStep steps[] = {
        {"before the claim", PanelMove::Open, DateTime::fromParts(2026, 12, 23, 9, 30), true, false, "", ""},
        {"right after the claim", PanelMove::Claim, {}, false, true, "NEXT GIFT IN", "14:30:00"},
        {"the evening, panel still open", PanelMove::ClockWhileOpen, DateTime::fromParts(2026, 12, 23, 21, 5, 30), false,
         true, "NEXT GIFT IN", "02:54:30"},
        {"reopened later the same day", PanelMove::Reopen, DateTime::fromParts(2026, 12, 23, 23, 0), false, true,
         "NEXT GIFT IN", "01:00:00"},
        {"a second before midnight", PanelMove::ClockWhileOpen, DateTime::fromParts(2026, 12, 23, 23, 59, 59), false, true,
         "NEXT GIFT IN", "00:00:01"},
        {"midnight with the panel open", PanelMove::ClockWhileOpen, DateTime::fromParts(2026, 12, 24), false, true,
         "NEW GIFT READY!", "OPEN AGAIN TO CLAIM"},
        {"reopened on the new date", PanelMove::Reopen, DateTime::fromParts(2026, 12, 24, 0, 0, 5), true, false, "", ""},
        {"day 2 claimed", PanelMove::Claim, {}, false, true, "NEXT GIFT IN", "23:59:55"},
    };
    buildDaily();
    std::string lastTitle, lastTime;
    for (const LineStep& s : steps) {
        switch (s.step) {
        case PanelMove::Open: clock->set(s.at); open(); break;
        // The extra frame lets the line take the place of the buttons that the claim has just
        // hidden.
        case PanelMove::Claim: daily->getGift(false); frames(1); break;
        // No close and open here: the line has to follow the clock by itself, frame by frame.
        case PanelMove::ClockWhileOpen: clock->set(s.at); frames(1); break;
        case PanelMove::Reopen: reopenOn(s.at); break;
        }
        EXPECT_EQ(buttons->activeSelf(), s.buttons) << s.name;
        EXPECT_EQ(line->activeSelf(), s.line) << s.name;
        // A hidden line may still hold text from an earlier step, so its words are not compared.
        if (!s.line) continue;
        EXPECT_EQ(lineTitle->text, s.title) << s.name;
        EXPECT_EQ(lineTime->text, s.time) << s.name;
    }
    // The line only reads the calendar: midnight with the panel open changed nothing stored.
    EXPECT_EQ(daily->countToday, 2);
    // The two claims paid 50 and 100; the steps that only moved the clock added nothing.
    EXPECT_EQ(infoPlayer::cointPlayer, 150);
}

// Midnight with the panel open leaves the calendar as it was: no buttons, the
// wait flag set, nothing payable, until the panel opens again.
TEST_F(Daily, MidnightWhileOpenOffersTheGiftOnlyOnReopening) {
    buildDaily();
    clock->set(on(2026, 12, 23, 22));
    open();
    daily->getGift(false);
    clock->set(on(2026, 12, 24, 1));
    frames(1);
    // It is already the 24th, but the panel still holds the state it had after the claim on the
    // 23rd, so this press pays nothing.
    daily->getGift(false);
    EXPECT_EQ(infoPlayer::cointPlayer, 50);
    EXPECT_EQ(Prefs::getInt("isFinishWaitTimeDaily"), 1);
    EXPECT_EQ(glowing(), -1);
    // The clock is set to the same time as before, so reopening is the only thing that changes,
    // and it is what makes day two's 100 coins payable.
    reopenOn(on(2026, 12, 24, 1));
    daily->getGift(false);
    EXPECT_EQ(infoPlayer::cointPlayer, 150);
}

} // namespace
