/*
 * Follows the castle's coin store over time: a countdown fills it at the buildings' rate up to the
 * cap, leaving the map saves the moment and the seconds left, and the next start credits the time
 * between. A tap on the castle pays the store out and starts a new cycle. The tests set the clock
 * by hand, so days away, time in the background and a clock that jumps can be replayed exactly. A
 * visit follows a fixed order: clock first, then the saved leaving time, which is measured from
 * that clock, then the scene that reads it.
 */
#include "ConstructionFixture.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Canvas.h"
#include "game/construction/coinRiseConstruction.h"
#include "game/ui/eventAniCoint.h"

namespace {

// Fresh castle: rate 10 a minute, cap 100, so a cycle is 600 s.
class IdleCoins : public ConstructionFixture {
public:
    // Writes a leaving time in local time only, together with the seconds the countdown still had.
    // It reads the world's clock, so it has to come after the clock is set and before buildScene.
    // For example, leftAgo(150, 400) means 400 - 150 = 250 s are still to run at the start.
    void leftAgo(double seconds, int timeQuit) {
        engine::Prefs::setString("DateQuit", clock->now().addSeconds(-seconds).toText());
        engine::Prefs::setInt("TimeQuit", timeQuit);
    }
    // Frames with the clock moving along, as the application runs them.
    void play(double s) {
        // Adding a half before the cast rounds to the nearest whole frame: 10.5 s gives 630
        // frames.
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            // The clock moves before the step, so the frame already sees its new time.
            clock->advance(kFrame);
            w().step(kFrame);
        }
    }
};

// The day part appears only from 86400 s on: 3 * 86400 + 3723 is three days and 1 h 2 min 3 s,
// written "3.01:02:03". A negative time reads as zero.
TEST(IdleCoinsText, CountdownTextHasHoursMinutesSecondsAndDaysFromOneOn) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {600, "00:10:00"}, {3661, "01:01:01"},
                 {86399, "23:59:59"}, {86400, "1.00:00:00"}, {3 * 86400 + 3723, "3.01:02:03"}, {-5, "00:00:00"}};
    for (const Case& c : cases) EXPECT_EQ(buildCastle::durationText(c.seconds), c.text) << c.seconds;
}

// The arguments are the cap and the rate per minute, the result is in whole seconds, rounded up so
// that the cap is reached by the end of the cycle: 100 * 60 / 7 = 857.14 gives 858. A zero in
// either one gives 0, which stands for no cycle.
TEST(IdleCoinsText, ACycleIsTheTimeToFillTheCap) {
    EXPECT_EQ(buildCastle::cycleSeconds(100, 10), 600);
    EXPECT_EQ(buildCastle::cycleSeconds(100, 30), 200) << "ceil of 200.0";
    EXPECT_EQ(buildCastle::cycleSeconds(100, 7), 858) << "ceil of 857.14";
    EXPECT_EQ(buildCastle::cycleSeconds(100, 0), 0) << "no production: no cycle";
    EXPECT_EQ(buildCastle::cycleSeconds(0, 10), 0);
}

// Coins rise from the buildings that produce, only while the store fills; the
// heap by the castle shows from the first coin in the store.
TEST_F(IdleCoins, CoinsRiseFromProducersWhileTheStoreFillsAndTheHeapFollowsIt) {
    // A cycle lasts 600 s here, so 120 s away leave the store partly filled and 700 s fill it.
    // Rising coins and the heap are independent: the first visit has only the coins, the full
    // store only the heap.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        double awaySeconds; // 0: first visit
        bool rise, heap;
    } cases[] = {
        {"first visit: filling, the store empty", {}, 0, true, false},
        {"some coins waiting", {}, 120, true, true},
        {"full: waits to be collected", {}, 700, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        for (auto& [k, v] : c.keys) engine::Prefs::setInt(k, v);
        world = std::make_unique<engine::World>();
        auto fresh = std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 12, 23, 12, 0, 0));
        // The world takes ownership of the clock in the next line; this raw pointer is for moving
        // it and is valid only as long as that world.
        clock = fresh.get();
        w().setClock(std::move(fresh));
        if (c.awaySeconds > 0) leftAgo(c.awaySeconds, 0);
        auto rows = table();
        // Models for the castle and the (unbuilt) market: only the castle produces.
        engine::GameObject* castleModel = w().createObject("castleModel");
        rows[0].modelConstruction = castleModel;
        rows[1].modelConstruction = w().createObject("marketModel");
        buildScene(true, rows);
        auto* o = inactive("rise");
        auto* rise = o->addComponent<coinRiseConstruction>();
        // The heap is attached while the object is inactive, so the component finds it when it is
        // switched on.
        rise->hoard = w().createObject("hoard", &o->transform());
        o->setActive(true);
        // Two periods give two coins from the castle. The market has a model too, but is unbuilt;
        // if it produced as well, the count would be higher.
        play(rise->risePeriod * 2);
        EXPECT_EQ(rise->coinsRisen(), c.rise ? 2 : 0) << "one a period, from the castle alone";
        EXPECT_EQ(rise->hoard->activeSelf(), c.heap);
        if (c.heap) {
            EXPECT_GT(rise->hoard->transform().localScale().x, rise->hoardMinScale - 1e-4);
        }
    }
}

TEST_F(IdleCoins, TheSceneStartCreditsTheTimeAway) {
    // left is the countdown after its first tick, which comes at once. 150 s away with 400 left
    // gives 250, then 249; 350 s of the cycle had passed, five whole minutes, so 50 coins. 500 s
    // away with 100 left ends the cycle and the store is full, although 500 s is less than a
    // cycle.
    struct Case {
        const char* what;
        double away;   // < 0: no "DateQuit"
        int timeQuit;
        int isCollect;
        int coins, left;
        const char* text; // nullptr: the countdown's own text
    } cases[] = {
        {"first start", -1, 0, 0, 0, 599, nullptr},
        {"away 0 s", 0, 300, 0, 50, 299, nullptr},
        {"a few minutes", 150, 400, 0, 50, 249, nullptr},
        {"longer than was left, shorter than a cycle: full", 500, 100, 0, 100, 0, "COLLECT NOW"},
        {"days away", 3 * 86400, 50, 0, 100, 0, "COLLECT NOW"},
        {"stored full", 10, 0, 1, 100, -10 + 600, "COLLECT NOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        world = std::make_unique<engine::World>();
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        auto ck = std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 12, 23, 12, 0, 0));
        clock = ck.get();
        w().setClock(std::move(ck));
        if (c.away >= 0) leftAgo(c.away, c.timeQuit);
        engine::Prefs::setInt("isCollect", c.isCollect);
        buildScene();
        EXPECT_EQ(castle->allSeconds, 600);
        EXPECT_EQ(castle->coinNow, c.coins);
        // The row stored as full does not check the countdown, so its left value has no effect.
        if (!c.isCollect) {
            EXPECT_EQ(castle->allSecondsNow, c.left);
        }
        EXPECT_EQ(castle->txtTime->text, c.text ? c.text : buildCastle::durationText(c.left));
        EXPECT_EQ(castle->txtCoin->text, std::to_string(c.coins) + " / 100");
        EXPECT_EQ(castle->iconNotiCoin->activeSelf(), c.coins >= 1);
        // The full state must be saved at the start itself, not only on leaving, so that the next
        // visit finds it.
        EXPECT_EQ(engine::Prefs::getInt("isCollect"), c.coins == 100 ? 1 : 0) << "a full store is stored full";
    }
}

TEST_F(IdleCoins, ALeavingTimeThatCannotBeTrustedCreditsNothing) {
    // A text that is no date discards the saved countdown too: 600 s start over and the first tick
    // leaves 599. A time after now keeps the saved 120 s and adds nothing for the absence; the 80
    // coins belong to the 480 s that had already run, eight whole minutes at 10 each.
    struct Case {
        const char* dateQuit;
        int left; // after the first tick
        int coins;
    } cases[] = {
        {"yesterday-ish", 599, 0},                 // the countdown cannot be trusted either: it restarts
        {"2027-01-01 00:00:00.000", 119, 80},      // after now, the clock was set back: it runs on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dateQuit);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        world = std::make_unique<engine::World>();
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        auto ck = std::make_unique<engine::ManualClock>(engine::DateTime::fromParts(2026, 12, 23, 12, 0, 0));
        clock = ck.get();
        w().setClock(std::move(ck));
        engine::Prefs::setString("DateQuit", c.dateQuit);
        engine::Prefs::setInt("TimeQuit", 120);
        buildScene();
        EXPECT_EQ(castle->coinNow, c.coins);
        EXPECT_EQ(castle->allSecondsNow, c.left);
        EXPECT_EQ(castle->isCollect, 0);
    }
}

// A fresh world on the same store, its clock at `local` (UTC + offset).
class IdleCoinsClock : public IdleCoins {
public:
    const engine::DateTime t0 = engine::DateTime::fromParts(2026, 12, 23, 12, 0, 0);
    // Starts another visit on the same save. The old world goes first, and with it its clock and
    // the scene objects, so pointers into the earlier scene must not be used after this call;
    // buildScene sets up castle and manager again. UTC is the local time minus the offset.
    void startAt(engine::DateTime local, int utcOffset = 0) {
        world.reset();
        world = std::make_unique<engine::World>();
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        auto ck = std::make_unique<engine::ManualClock>(local);
        ck->setUtcOffset(utcOffset);
        clock = ck.get();
        w().setClock(std::move(ck));
        buildScene();
    }
};

TEST_F(IdleCoinsClock, AFullStoreStaysFullUntilItIsCollected) {
    // 100 s were left; away 500 s: full.
    engine::Prefs::setString("DateQuitUtc", t0.addSeconds(-500).toText());
    // 500 s away against 100 s left fills the store at the first start.
    engine::Prefs::setInt("TimeQuit", 100);
    startAt(t0);
    ASSERT_EQ(castle->coinNow, 100);
    w().sendApplicationQuit();
    // Each round quits with a full store and comes back later. Neither 60 s nor an hour may turn
    // the finished countdown into a new cycle and lose the 100 coins.
    for (double later : {60.0, 3600.0}) {
        startAt(t0.addSeconds(later));
        EXPECT_EQ(castle->coinNow, 100) << later;
        EXPECT_EQ(castle->txtTime->text, "COLLECT NOW") << later;
        w().sendApplicationQuit();
    }
}

// Each row: how the game leaves the scene for the background and comes back
// 120 s later, with the world standing still meanwhile.
TEST_F(IdleCoinsClock, TimeInTheBackgroundIsCredited) {
    // After 11 ticks 589 s are left, so 120 s credited give 469. The last row comes back from the
    // pause without regaining focus: the game still counts as away, so nothing is credited yet and
    // 589 stays.
    struct Case {
        const char* what;
        std::vector<std::pair<char, bool>> away, back; // 'p' pause(flag), 'f' focus(flag)
        int left; // countdown after coming back
    } cases[] = {
        {"minimised and restored", {{'p', true}}, {{'p', false}}, 589 - 120},
        {"focus lost and regained", {{'f', false}}, {{'f', true}}, 589 - 120},
        {"focus lost, minimised; restored, focus", {{'f', false}, {'p', true}}, {{'p', false}, {'f', true}}, 589 - 120},
        {"focus lost, minimised; restored only", {{'f', false}, {'p', true}}, {{'p', false}}, 589},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        startAt(t0);
        play(10.5); // 11 ticks (the first at once)
        auto send = [&](const std::pair<char, bool>& m) {
            if (m.first == 'p') w().sendApplicationPause(m.second);
            else w().sendApplicationFocus(m.second);
        };
        for (const auto& m : c.away) send(m);
        // Only the clock moves and no frame runs, so the 120 s can enter the countdown only
        // through the messages that follow.
        clock->advance(120);
        for (const auto& m : c.back) send(m);
        EXPECT_EQ(castle->allSecondsNow, c.left);
        // Integer division counts whole minutes: (600 - 469) / 60 is 2, so 20 coins; with 589 left
        // it is 0.
        EXPECT_EQ(castle->coinNow, (600 - c.left) / 60 * 10);
        // The next visit neither pays the credit twice nor loses time still owed.
        w().sendApplicationQuit();
        startAt(clock->now());
        // The same result is expected for each row. Where the 120 s were credited on return, the
        // quit must save the new time; where they are still owed, it must not lose the earlier
        // leaving time. The last 1 is the first tick of the new visit.
        EXPECT_EQ(castle->allSecondsNow, 589 - 120 - 1);
    }
}

TEST_F(IdleCoinsClock, QuittingFromTheBackgroundOwesTheTimeSinceItWentThere) {
    startAt(t0);
    play(10.5);
    w().sendApplicationPause(true);
    clock->advance(300);
    // The quit comes while the game is still paused. It must not drop the 300 s since the pause by
    // saving the present moment beside the old countdown.
    w().sendApplicationQuit();
    // Another 60 s pass after the quit, so 589 - 300 - 60 - 1 = 228 s are left.
    startAt(clock->now().addSeconds(60));
    EXPECT_EQ(castle->allSecondsNow, 589 - 300 - 60 - 1);
}

// The clock moved by the player, or by a daylight-saving change, between
// leaving the base map and coming back.
TEST_F(IdleCoinsClock, TheTimeAwayIsRealTime) {
    // The map is left 10.5 s after t0, so 70.5 means 60 s away. In the second row the clock
    // readings at leaving and return are a year and 60 s apart, yet only the 60 s count. In the
    // third the clock still shows the year before at the return, and nothing is credited. In the
    // summer time rows the local times differ by an extra hour, which the offsets cancel: 3670.5 -
    // 3600 is again 70.5.
    struct Case {
        const char* what;
        double leaveShift;    // seconds the clock is moved before leaving (after 10 s on the map)
        double backAt;        // seconds after t0 the clock shows at the next start
        int offsetThen, offsetNow;
        int left;             // countdown after the next start's first tick
    } cases[] = {
        {"plain: 60 s away", 0, 70.5, 0, 0, 589 - 60 - 1},
        {"set back a year on the map, then forward", -365.0 * 86400, 70.5, 0, 0, 589 - 60 - 1},
        {"set back a year on the map, still back", -365.0 * 86400, 70.5 - 365.0 * 86400, 0, 0, 589 - 1},
        {"summer time begins while away (clock +1 h, 60 s real)", 0, 70.5 + 3600, 0, 3600, 589 - 60 - 1},
        {"summer time ends while away (clock -1 h, 60 s real)", 0, 70.5 - 3600, 3600, 0, 589 - 60 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store = engine::KeyValueStore::inMemory();
        engine::Prefs::use(store.get());
        startAt(t0, c.offsetThen);
        play(10.5);
        // The jump happens after the last frame, so it has to be noticed while leaving, with no
        // further tick to reveal it.
        clock->advance(c.leaveShift);
        castle->backScene();
        startAt(t0.addSeconds(c.backAt), c.offsetNow);
        EXPECT_EQ(castle->allSecondsNow, c.left);
        EXPECT_EQ(castle->isCollect, 0);
    }
}

TEST_F(IdleCoinsClock, ASaveWithOnlyTheLocalLeavingTimeIsCreditedAsBefore) {
    // Only the local key is set, as in a save without "DateQuitUtc".
    engine::Prefs::setString("DateQuit", t0.addSeconds(-150).toText());
    engine::Prefs::setInt("TimeQuit", 400);
    // With an offset of one hour, reading the local text as UTC would put the leaving time after
    // now and credit nothing. Read as local time it gives 400 - 150 - 1 = 249.
    startAt(t0, 3600);
    EXPECT_EQ(castle->allSecondsNow, 249);
    castle->backScene();
    // Leaving writes both forms, so the next start has the UTC time; it lies one hour before the
    // local one here.
    EXPECT_EQ(engine::Prefs::getString("DateQuitUtc"), t0.addSeconds(-3600).toText());
    EXPECT_EQ(engine::Prefs::getString("DateQuit"), t0.toText());
}

TEST_F(IdleCoins, TheCountdownAddsTheRateEachStepAndStopsFull) {
    buildScene();
    // The first tick comes at once, so 58.5 s hold 59 ticks, one short of a full minute. The next
    // second brings the 60th tick and the first 10 coins.
    seconds(58.5);
    EXPECT_EQ(castle->coinNow, 0);
    seconds(1);
    EXPECT_EQ(castle->coinNow, 10);
    EXPECT_TRUE(castle->iconNotiCoin->activeSelf());
    EXPECT_NEAR(castle->imgBar->fillAmount(), 0.1f, 1e-5);
    // This brings the total to 599.5 s and 600 ticks, exactly one cycle. The repeating countTime
    // call must then have ended.
    seconds(540);
    EXPECT_EQ(castle->coinNow, 100);
    EXPECT_EQ(castle->txtTime->text, "COLLECT NOW");
    EXPECT_EQ(engine::Prefs::getInt("isCollect"), 1);
    EXPECT_FALSE(castle->isInvoking("countTime"));
}

TEST_F(IdleCoins, LeavingStoresTheTimeAndTheCountdownOnBackPauseAndQuit) {
    buildScene();
    play(10.5);
    for (int k = 0; k < 3; ++k) {
        // Clearing the key first makes each way of leaving prove that it writes the time itself,
        // not that an earlier one did.
        engine::Prefs::setString("DateQuit", "");
        clock->advance(1);
        if (k == 0) castle->backScene();
        if (k == 1) w().sendApplicationPause(true);
        if (k == 2) {
            // Coming back first credits the one second since the pause of the previous round; the
            // quit then saves from the map.
            w().sendApplicationPause(false);
            w().sendApplicationQuit();
        }
        EXPECT_EQ(engine::Prefs::getString("DateQuit"), clock->now().toText()) << k;
        EXPECT_EQ(engine::Prefs::getString("DateQuitUtc"), clock->utcNow().toText()) << k;
        EXPECT_EQ(engine::Prefs::getInt("TimeQuit"), castle->allSecondsNow);
    }
    // And the next start reads it back.
    clock->advance(120);
    // Copied out because the clock belongs to the old world and is destroyed with it in the next
    // line.
    const engine::DateTime later = clock->now();
    world = std::make_unique<engine::World>();
    w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
    auto ck = std::make_unique<engine::ManualClock>(later);
    clock = ck.get();
    w().setClock(std::move(ck));
    buildScene();
    EXPECT_EQ(castle->allSecondsNow, 589 - 1 - 120 - 1) << "the second in the background is credited too";
    EXPECT_EQ(castle->coinNow, 20);
}

TEST_F(IdleCoins, NoProductionShowsNoCycleInsteadOfDividingByZero) {
    auto rows = table();
    // The castle is the only building that counts in this scene, so zeros at its three levels make
    // the total rate zero.
    rows[0].coinSpawn = {0, 0, 0};
    buildScene(true, rows);
    EXPECT_EQ(castle->allSeconds, 0);
    EXPECT_EQ(castle->txtTime->text, buildCastle::kNoCycle);
    // Two minutes would be enough for two payments if a countdown were running.
    seconds(120);
    EXPECT_EQ(castle->coinNow, 0);
}

TEST_F(IdleCoins, AStepOfNoMinutesProducesNothing) {
    buildScene(false);
    // The castle is put together by hand here, because minutesGiveOneCoin has to be zero before
    // the object is switched on.
    auto* c = inactive("castle");
    castle = c->addComponent<buildCastle>();
    castle->minutesGiveOneCoin = 0;
    castle->txtTime = w().createObject("time", &c->transform())->addComponent<engine::Text>();
    c->setActive(true);
    seconds(5);
    EXPECT_EQ(castle->txtTime->text, buildCastle::kNoCycle);
    EXPECT_EQ(castle->coinNow, 0);
}

// A bigger cap bought while the store sat exactly at the start cap keeps producing.
TEST_F(IdleCoins, ABuildReTimesTheCycle) {
    profile({{"countItemBuild", 10}});
    leftAgo(3600, 0);
    buildScene();
    ASSERT_EQ(castle->coinNow, 100);
    // The level is changed directly, without the upgrade panel, so both updates have to be called
    // by hand: the manager sums rate and cap first, then the castle times its cycle from them, 200
    // * 60 / 20 = 600 s.
    infoBuildConstruction::levelBuildCastle = 1; // cap 200, rate 20
    manager->updateCoinPlus();
    castle->updateTimeCoin();
    EXPECT_EQ(castle->allSeconds, 600);
    // The 100 coins already stored equal five minutes at the new rate of 20, so 300 of the 600 s
    // remain and the store no longer counts as full.
    EXPECT_EQ(castle->allSecondsNow, 300) << "as if the time to fill the old cap had passed";
    EXPECT_EQ(castle->isCollect, 0);
    EXPECT_EQ(castle->txtCoin->text, "100 / 200");
    seconds(60.5);
    EXPECT_EQ(castle->coinNow, 120);
}

class Collect : public IdleCoins {
public:
    engine::GameObject* point = nullptr;
    void SetUp() override {
        // The base SetUp comes first because the collect point is created in the world it
        // prepares. The tag marks the object as the place to tap, and its collider covers one unit
        // to each side of the world origin.
        IdleCoins::SetUp();
        point = w().createObject("collectPoint");
        point->setTag("getCoinCastle");
        point->transform().setPosition({0, 0, 0});
        point->addComponent<engine::BoxCollider>()->size = {2, 2, 1};
    }
    // The screen centre is the world origin for the fixture's camera.
    void tap(float dx = 0) {
        // Press, move and release each get their own frame, so the game sees them as separate
        // steps. A dx other than zero makes the gesture a drag of that many pixels.
        press(540, 960);
        frames(1);
        if (dx) {
            move(540 + dx, 960);
            frames(1);
        }
        release(540 + dx, 960);
        frames(2);
    }
};

TEST_F(Collect, ATapOnTheCastlePaysTheStoreAndStartsAFreshCycle) {
    profile({{"cointPlayer", 7}});
    // An hour away is longer than the cycle of 600 s, so the visit starts with 100 coins in the
    // store.
    leftAgo(3600, 0);
    buildScene();
    sounds();
    tap();
    EXPECT_EQ(infoPlayer::cointPlayer, 107);
    // The new total must be saved at once and not only held in memory; otherwise a quit right
    // after the tap could lose the payment.
    EXPECT_EQ(engine::Prefs::getInt("cointPlayer"), 107);
    EXPECT_EQ(engine::Prefs::getInt("isCollect"), 0);
    EXPECT_EQ(castle->coinNow, 0);
    EXPECT_EQ(castle->txtCoin->text, "0 / 100");
    EXPECT_FALSE(castle->iconNotiCoin->activeSelf());
    EXPECT_EQ(manager->coinText->text, "107");
    EXPECT_THAT(sounds(), ::testing::Contains("audio/clip4/play"));
    EXPECT_TRUE(castle->isInvoking("countTime"));
    // Not exactly 600, since the new countdown may already tick during the frames that tap() runs.
    EXPECT_GE(castle->allSecondsNow, 598);
}

TEST_F(Collect, TheCoinsFlyFromTheCastleAndEachLandingRedrawsTheCounter) {
    profile({{"cointPlayer", 7}});
    leftAgo(3600, 0);
    buildScene();
    // The flight on a screen canvas: two coins and the counter at the top left.
    auto* canvas = w().createObject("canvas");
    canvas->addComponent<engine::Canvas>();
    // Kept inactive until the coins and the target are set, as the flight needs both.
    auto* fly = inactive("coinFly", canvas);
    auto* flight = fly->addComponent<eventAniCoint>();
    auto* coins = w().createObject("small", &fly->transform());
    // The number of children sets the number of landings expected below: two coins, two sounds.
    for (int i = 0; i < 2; ++i) w().createObject("coin", &coins->transform())->setActive(false);
    flight->cointSmall = coins;
    flight->posEnd = w().createObject("counter", &canvas->transform());
    flight->posEnd->transform().setLocalPosition({-400, 900, 0});
    fly->setActive(true);
    frames(1);
    // Empties the log so that the count further down holds only sounds from the tap on.
    sounds();
    tap();
    EXPECT_EQ(infoPlayer::cointPlayer, 107) << "paid before the coins land";
    EXPECT_EQ(manager->coinText->text, "7") << "redrawn by the landing coins, not at once";
    const engine::Vec3 start = fly->transform().localPosition();
    EXPECT_NEAR(start.x, 0, 1e-3) << "over the collect point: the screen's centre here";
    EXPECT_NEAR(start.y, 0, 1e-3);
    // Long enough for both coins to land, after which the counter shows the amount that was
    // already paid.
    seconds(2.5);
    EXPECT_EQ(manager->coinText->text, "107");
    int coinSounds = 0;
    // Counts only the clip of the "coin" sound, since the tap plays the collecting sound as well.
    for (auto& snd : sounds()) coinSounds += snd == "audio/clip5/play";
    EXPECT_EQ(coinSounds, 2) << "one per landing coin";
}

TEST_F(Collect, AnEmptyStoreADragOrATapBesideTheCastlePayNothing) {
    profile({{"cointPlayer", 7}});
    buildScene();
    tap();
    EXPECT_EQ(infoPlayer::cointPlayer, 7) << "empty store";
    SetUp(); // a new world with a fresh collect point
    leftAgo(3600, 0);
    buildScene();
    // Makes sure that the refusals below come from the gesture or the place and not from an empty
    // store.
    ASSERT_EQ(castle->coinNow, 100);
    tap(200);
    EXPECT_EQ(infoPlayer::cointPlayer, 7) << "a pan that ends over the castle";
    press(40, 100);
    frames(1);
    release(40, 100);
    frames(2);
    EXPECT_EQ(infoPlayer::cointPlayer, 7) << "beside the collect point";
    // A button of the interface over the castle takes the tap.
    auto* canvas = w().createObject("canvas");
    canvas->addComponent<engine::Canvas>();
    auto* b = w().createObject("button", &canvas->transform());
    // 300 by 300 around the middle of the canvas, so the button covers the point that tap()
    // presses.
    b->addComponent<engine::RectTransform>()->setSizeDelta({300, 300});
    b->addComponent<engine::Image>();
    b->addComponent<engine::Button>();
    frames(1);
    tap();
    EXPECT_EQ(infoPlayer::cointPlayer, 7) << "under a button";
    // With the button gone the same tap pays the full 100, which also shows that the refused taps
    // took nothing from the store.
    b->setActive(false);
    tap();
    EXPECT_EQ(infoPlayer::cointPlayer, 107);
}

} // namespace
