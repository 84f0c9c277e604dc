// The lucky spin: the weighted draw, the wheel's stop against its artwork, the
// free spin and its stored wait, spins by video, a turn cut short, and the
// hat segment with and without a hat left to give.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "MetaFixture.h"
#include "game/meta/eventSpin.h"

namespace {

using engine::Prefs;

// Only the chance is filled in, as the draw reads nothing else that these cases depend on.
std::vector<dataSpin> weights(std::vector<float> w) {
    std::vector<dataSpin> out;
    for (float x : w) {
        dataSpin d;
        d.ratioLucky = x;
        out.push_back(d);
    }
    return out;
}

// The even table has the running sums 40, 70, 90 and 100, and the first sum greater than r wins: r
// = 69 passes 70 and gives segment 1, while r = 70 needs 90 and gives segment 2. With a total of
// 95, r = 95 passes no sum and falls back to segment 0. A first weight of 33.5 still wins r = 33,
// and a zero weight cannot, since its sum is not greater than r.
TEST(SpinDraw, FirstSegmentWhoseRunningSumPassesR) {
    struct Case {
        const char* name;
        std::vector<float> table;
        int r;
        int segment;
    };
    const std::vector<float> even = {40, 30, 20, 10};
    const std::vector<float> short95 = {40, 30, 20, 5};
    const Case cases[] = {
        {"r = 0", even, 0, 0},          {"r = 39", even, 39, 0},     {"r = 40", even, 40, 1},
        {"r = 69", even, 69, 1},        {"r = 70", even, 70, 2},     {"r = 89", even, 89, 2},
        {"r = 90", even, 90, 3},        {"r = 99", even, 99, 3},     {"sum 95, r = 94", short95, 94, 3},
        {"sum 95, r = 95 goes to 0", short95, 95, 0}, {"sum 95, r = 99 goes to 0", short95, 99, 0},
        {"fractional weights act through whole r", {33.5f, 33.5f, 33}, 33, 0},
        {"zero weight never wins", {0, 100}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(drawSpinSegment(weights(c.table), c.r), c.segment) << c.name;
}

TEST(SpinWait, CountdownTextAndStoredWaitClamp) {
    struct TextCase {
        float t;
        const char* text;
    };
    // The text shows the whole seconds plus one: 598.98 becomes 599 and reads 09:59, 599 becomes
    // 600 and reads 10:00. Zero therefore still reads 00:01, and 00:00 appears only once the time
    // is negative.
    const TextCase texts[] = {{598.98f, "09:59"}, {599.0f, "10:00"}, {58.5f, "00:59"}, {59.0f, "01:00"},
                              {0.0f, "00:01"},    {-0.5f, "00:00"},  {-30.0f, "00:00"}};
    for (const TextCase& c : texts) EXPECT_EQ(spinTimeText(c.t), c.text) << c.t;

    struct ClampCase {
        float stored;
        float wait;
    };
    // A stored wait is kept within 0 and the full 600 seconds. NaN compares false with both
    // limits, so it is a case of its own and gives the full wait.
    const ClampCase clamps[] = {{125, 125}, {0, 0}, {600, 600}, {-40, 0}, {99999, 600}, {std::nanf(""), 600}};
    for (const ClampCase& c : clamps) EXPECT_EQ(clampSpinWait(c.stored, 600), c.wait) << c.stored;
}

// Runs the rules registered for the spin panel and returns the field paths of the failures.
std::vector<std::string> ruleFailures(const eventSpin& s) {
    engine::RuleReport report;
    for (auto& rule : engine::typeInfoOf<eventSpin>()->rules) rule(&s, report);
    std::vector<std::string> out;
    for (auto& f : report.failures()) out.push_back(f.field);
    return out;
}

// Keeps the panel under test, the badge of the main panel and the pop-up. The spin pointers stay
// null until buildSpin() runs, so a test must call it before force(), openPanel() or the other
// helpers.
class Spin : public MetaFixture {
public:
    eventSpin* spin = nullptr;
    engine::GameObject* badge = nullptr;
    engine::GameObject* popup = nullptr;

    void SetUp() override {
        MetaFixture::SetUp();
        buildProfile();
        buildSound();
        buildCatalogue();
        // The main panel is made inactive and shown only after its badge is set, so that its
        // activation code finds the badge.
        auto* main = inactive("main");
        auto* up = main->addComponent<eventUpgrade>();
        badge = w().createObject("badge", &main->transform());
        up->iconNotiSpin = badge;
        main->setActive(true);
    }

    // The game's own spin panel; `weights`, when given, replace the segments' chances.
    void buildSpin(std::vector<float> forced = {}) {
        engine::GameObject* o = w().system<engine::Content>().instantiate("Prefabs/UI/PanelSpin");
        ASSERT_NE(o, nullptr);
        spin = o->getComponent<eventSpin>();
        ASSERT_NE(spin, nullptr);
        // Both sizes bound the loop, so a short list changes only the first segments and an empty
        // one keeps the chances of the prefab.
        for (size_t i = 0; i < forced.size() && i < spin->listDataSpin.size(); ++i) spin->listDataSpin[i].ratioLucky = forced[i];
        // The pop-up is the first child and not the panel itself, so it can be hidden while the
        // panel object stays active.
        popup = &o->transform().child(0)->gameObject();
        // This frame lets the panel start. When a wait is stored, it also runs the first tick of
        // it, which the tests of the resumed wait have to allow for.
        frames(1);
    }
    // Every chance on one segment.
    void force(int segment) {
        // The sum stays at 100 and the chosen segment is the only one whose running sum can pass a
        // draw from 0 to 99, so the turn has a known result.
        for (size_t i = 0; i < spin->listDataSpin.size(); ++i)
            spin->listDataSpin[i].ratioLucky = static_cast<int>(i) == segment ? 100.0f : 0.0f;
    }
    // A segment without coins is the hat segment. Returns -1 when there is none of the wanted
    // kind, so check the result before using it as an index if the wheel might lack one.
    int firstSegment(bool hat) const {
        for (size_t i = 0; i < spin->listDataSpin.size(); ++i)
            if ((spin->listDataSpin[i].cointGift < 1) == hat) return static_cast<int>(i);
        return -1;
    }
    // The largest coin prize, which is what the wheel pays when it lands on the hat segment and no
    // hat is left.
    int bestCoins() const {
        int best = 0;
        for (auto& d : spin->listDataSpin) best = std::max(best, d.cointGift);
        return best;
    }
    void openPanel() {
        spin->eventOpenClose(true);
        frames(1);
    }
    const std::string& face() const { return spin->imgButton->sprite.name; }
    bool spinPressable() const { return spin->btnSpin->interactable; }
};

TEST_F(Spin, TheGameWheelSumsTo100AndItsRulesRejectBadSegments) {
    buildSpin();
    EXPECT_THAT(ruleFailures(*spin), ::testing::IsEmpty());
    struct Fault {
        const char* name;
        void (*plant)(eventSpin&);
        const char* field;
    };
    const Fault faults[] = {
        {"weights sum to 105", [](eventSpin& s) { s.listDataSpin[0].ratioLucky += 5; }, "listDataSpin"},
        {"weights sum to 95", [](eventSpin& s) { s.listDataSpin[1].ratioLucky -= 5; }, "listDataSpin"},
        {"angle of a full turn", [](eventSpin& s) { s.listDataSpin[3].cornerGift = 360; }, "listDataSpin/3/cornerGift"},
        {"a label missing", [](eventSpin& s) { s.txtGift.pop_back(); }, "txtGift"},
    };
    // The faults are planted in the live panel, so its rows and labels are copied here and put
    // back after each one. Otherwise the sum of 105 and the sum of 95 would cancel out.
    const std::vector<dataSpin> rows = spin->listDataSpin;
    const auto labels = spin->txtGift;
    for (const Fault& f : faults) {
        f.plant(*spin);
        EXPECT_THAT(ruleFailures(*spin), ::testing::Contains(f.field)) << f.name;
        spin->listDataSpin = rows;
        spin->txtGift = labels;
    }
}

// The clock angle (degrees clockwise from straight up) at which the wheel's
// artwork draws each segment, read from the sprite recipe.
std::vector<std::pair<float, float>> wheelSectors() {
    std::ifstream in(std::string(BR_CONTENT_DIR) + "/sprites.json");
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<std::pair<float, float>> out;
    // Other shapes of the wheel are skipped. The sectors keep the order of the recipe, and it is
    // this order that pairs them with the segments.
    for (const auto& layer : j["sprites"]["wheel"]["layers"])
        if (layer["shape"] == "sector") out.emplace_back(layer["from"].get<float>(), layer["to"].get<float>());
    return out;
}

TEST_F(Spin, EachSegmentStopsUnderThePointerAsTheArtworkDrawsIt) {
    buildSpin();
    const auto sectors = wheelSectors();
    ASSERT_EQ(sectors.size(), spin->listDataSpin.size()) << "one drawn sector per segment";
    engine::Transform& wheel = spin->imgCircleSpin->transform();
    for (size_t i = 0; i < sectors.size(); ++i) {
        // The wheel is set straight to its stopping angle without a turn, so this checks the
        // angles of the table against the artwork and not the animation.
        wheel.setLocalEulerAngles(engine::Vec3(0, 0, spinEndAngle(spin->listDataSpin[i], spin->allRound)));
        // Straight up on the screen, seen from the wheel: which clock angle of the artwork is under the pointer.
        const engine::Vec3 up = glm::inverse(wheel.rotation()) * engine::Vec3(0, 1, 0);
        // With x as the first argument, atan2 measures clockwise from straight up: a vector to the
        // right gives 90 degrees. One to the left gives -90, which the next line turns into 270.
        float clock = glm::degrees(std::atan2(up.x, up.y));
        if (clock < 0) clock += 360;
        // The pointer must be at least 5 degrees inside the sector, so that a stop near a border
        // cannot look like the neighbouring prize.
        EXPECT_GT(clock, sectors[i].first + 5) << "segment " << i;
        EXPECT_LT(clock, sectors[i].second - 5) << "segment " << i;
        // Its label turns with it: the label of this segment is the one that points up.
        const engine::Vec3 outward = spin->txtGift[i]->transform().parent()->rotation() * engine::Vec3(0, 1, 0);
        // A y above 0.9 means the label is within about 26 degrees of upright.
        EXPECT_GT(outward.y, 0.9f) << "segment " << i;
    }
}

TEST_F(Spin, FreeSpinTurnsEightSecondsPaysOnceAndStartsTheWait) {
    buildSpin();
    // A coin segment is forced, because the amount paid can then be compared exactly.
    const int seg = firstSegment(false);
    force(seg);
    EXPECT_EQ(face(), spin->sprSpinFree.name);
    EXPECT_TRUE(badge->activeSelf());
    openPanel();
    spin->clickSpin();
    // The free spin is stored as used at the press and not at the stop, so a restart during the
    // turn cannot give it back.
    EXPECT_EQ(Prefs::getInt("isSpinReward"), 1);
    EXPECT_EQ(face(), spin->sprNotSpin.name);
    EXPECT_FALSE(spinPressable());
    EXPECT_FALSE(spin->btnClose->interactable);
    // A second press while it turns starts nothing: the wheel still stops 8 s after the first.
    seconds(1);
    spin->clickSpin();
    // This is 7.5 seconds after the first press, just before the stop. The second step reaches
    // 8.5, which is before the 9 seconds at which a turn restarted by the second press would stop.
    seconds(6.5);
    EXPECT_EQ(infoPlayer::cointPlayer, 0) << "nothing is paid before the wheel stops";
    seconds(1.0);
    const int coins = spin->listDataSpin[static_cast<size_t>(seg)].cointGift;
    EXPECT_EQ(infoPlayer::cointPlayer, coins);
    EXPECT_EQ(Prefs::getInt("cointPlayer"), coins);
    EXPECT_EQ(spin->txtReward->text, "+" + std::to_string(coins));
    EXPECT_TRUE(spin->panelReward->activeSelf());
    // The wheel may have made any number of full turns, so the two angles are compared modulo 360.
    // The added 720 keeps the argument of fmod positive for a difference down to -720.
    EXPECT_NEAR(std::fmod(spin->imgCircleSpin->transform().localEulerAngles().z -
                              spinEndAngle(spin->listDataSpin[static_cast<size_t>(seg)], spin->allRound) + 720.0f,
                          360.0f),
                0.0f, 0.01f);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FLOAT_EQ(Prefs::getFloat("timeRemaining"), spin->timeCount);
    EXPECT_EQ(face(), spin->sprSpinVideo.name);
    EXPECT_TRUE(spinPressable());
    EXPECT_TRUE(spin->btnClose->interactable);
    EXPECT_TRUE(spin->titleFreeSpin->activeSelf());
    // The first tick has already run: 600 less one second and one frame is about 598.98, which
    // reads 09:59.
    EXPECT_EQ(spin->txtTime->text, "09:59");
    seconds(3.1);
    EXPECT_FALSE(spin->panelReward->activeSelf()) << "the prize shows for 3 s";
    seconds(10);
    // Ten more seconds with no press must not pay the prize again.
    EXPECT_EQ(infoPlayer::cointPlayer, coins);
}

TEST_F(Spin, TheWaitRunsOutToAFreeSpin) {
    buildSpin();
    // The wait is shortened before the press, since it begins from timeCount when the wheel stops.
    spin->timeCount = 5;
    force(firstSegment(false));
    openPanel();
    spin->clickSpin();
    seconds(8.2);
    ASSERT_EQ(spin->isSpinReward, 1);
    // Each tick takes a second and the frame's time: somewhat fewer ticks than the wait.
    seconds(4.5);
    EXPECT_EQ(spin->isSpinReward, 1);
    seconds(2.0);
    EXPECT_EQ(spin->isSpinReward, 0);
    EXPECT_EQ(Prefs::getInt("isSpinReward"), 0);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(face(), spin->sprSpinFree.name);
    EXPECT_FALSE(spin->titleFreeSpin->activeSelf());
    EXPECT_EQ(spin->txtTime->text, "");
    // With the wait over, the next press must be a free spin again and not ask for a video.
    EXPECT_FALSE(spin->isSpinWithVideo);
}

TEST_F(Spin, TheMainPanelsSpinButtonCountsTheWaitDownToo) {
    buildSpin();
    auto* pill = w().createObject("countdown");
    spin->titleTimeMain = pill;
    spin->txtTimeMain = w().createObject("time", &pill->transform())->addComponent<engine::Text>();
    spin->timeCount = 5;
    force(firstSegment(false));
    openPanel();
    spin->clickSpin();
    seconds(8.2);
    EXPECT_TRUE(pill->activeSelf());
    // The first tick leaves 5 less one second and one frame, about 3.98, which reads 00:04.
    EXPECT_EQ(spin->txtTimeMain->text, "00:04");
    seconds(2);
    EXPECT_EQ(spin->txtTimeMain->text, spin->txtTime->text) << "both say the same";
    EXPECT_NE(spin->txtTimeMain->text, "00:04") << "it counts down";
    seconds(4.5);
    ASSERT_EQ(spin->isSpinReward, 0);
    EXPECT_FALSE(pill->activeSelf()) << "a free spin is ready: the badge says so, no time";
    EXPECT_EQ(spin->txtTimeMain->text, "");
}

TEST_F(Spin, VideoSpinWhileWaitingPaysAndLeavesTheWait) {
    buildSpin();
    force(firstSegment(false));
    openPanel();
    spin->clickSpin();
    // The turn ends after 8 seconds and about 20 seconds of the wait follow. The check below asks
    // for only 15 of them, since each tick is a little longer than a second.
    seconds(8.2 + 20);
    const float left = spin->timeRemaining;
    ASSERT_LT(left, spin->timeCount - 15);
    const int coins = infoPlayer::cointPlayer;

    // The first video is cancelled to show that a press alone does not turn the wheel. Only a
    // completed video does.
    adsAnswer(engine::AdOutcome::Cancel);
    spin->clickSpin();
    frames(3);
    EXPECT_FALSE(spin->isSpining) << "a cancelled video spins nothing";
    EXPECT_EQ(face(), spin->sprSpinVideo.name);

    adsAnswer(engine::AdOutcome::Complete);
    spin->clickSpin();
    frames(3);
    EXPECT_TRUE(spin->isSpining);
    EXPECT_EQ(face(), spin->sprNotSpin.name);
    spin->CompleteMethod(true, "late"); // a second answer while it turns starts no second turn
    seconds(8.2);
    // The same segment is forced for both turns, so exactly twice its coins means that the
    // cancelled video and the late answer paid nothing.
    EXPECT_EQ(infoPlayer::cointPlayer, 2 * coins);
    // The turn and the frames around it take a little over 8 seconds. The wait falls in steps of
    // about one second, hence the wide tolerance.
    EXPECT_NEAR(spin->timeRemaining, left - 8.4f, 1.5f) << "the wait ran on, untouched";
    EXPECT_EQ(spin->isSpinReward, 1);
    EXPECT_EQ(face(), spin->sprSpinVideo.name);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(Spin, WhenTheWaitEndsDuringATurnTheFaceChangesAfterThePrize) {
    buildSpin();
    // The wait has to be shorter than a turn, so that it can end while the second turn is still
    // running.
    spin->timeCount = 3;
    force(firstSegment(false));
    openPanel();
    spin->clickSpin();
    seconds(8.2 + 1);
    spin->clickSpin(); // by video, with about two seconds of the wait left
    frames(3);
    ASSERT_TRUE(spin->isSpining);
    seconds(4);
    // The wait and the button face are separate: the state changes as soon as the time is up, but
    // the face stays locked until the prize is paid.
    EXPECT_EQ(spin->isSpinReward, 0) << "the wait is over";
    EXPECT_EQ(face(), spin->sprNotSpin.name) << "but the wheel still turns";
    EXPECT_FALSE(spinPressable());
    seconds(4.5);
    EXPECT_FALSE(spin->isSpining);
    EXPECT_EQ(face(), spin->sprSpinFree.name);
    EXPECT_TRUE(spinPressable());
    EXPECT_EQ(spin->isSpinReward, 0) << "a video spin does not start a new wait";
}

TEST_F(Spin, TheWaitSurvivesARestart) {
    // The wait as it was stored when the game went away, and what the next start makes of it.
    struct Case {
        const char* name;
        float stored;
        float resumed;
    };
    const Case cases[] = {{"quit with 125 s left", 125, 125}, {"a negative wait", -40, 0}, {"past the full wait", 5000, 600}};
    for (const Case& c : cases) {
        restart();
        Prefs::setInt("isSpinReward", 1);
        Prefs::setFloat("timeRemaining", c.stored);
        // The main panel was active since SetUp, so it is hidden and shown to make it read the new
        // stored state for its badge.
        badge->transform().parent()->gameObject().setActive(false); // the main panel shows again, as at a start
        badge->transform().parent()->gameObject().setActive(true);
        buildSpin();
        // The first tick ran with the first frame.
        EXPECT_NEAR(spin->timeRemaining, std::max(0.0f, c.resumed - 1.0f - 1.0f / 60.0f), 0.05f) << c.name;
        // A wait that resumes at zero is already over, so the free spin and its badge must be
        // there at once.
        EXPECT_EQ(face(), c.resumed > 0 ? spin->sprSpinVideo.name : spin->sprSpinFree.name) << c.name;
        EXPECT_EQ(badge->activeSelf(), c.resumed <= 0) << c.name;
    }
    // Quitting stores the seconds left; the next start resumes from them.
    restart();
    buildSpin();
    force(firstSegment(false));
    openPanel();
    spin->clickSpin();
    seconds(8.2 + 30);
    const float left = spin->timeRemaining;
    w().sendApplicationQuit();
    EXPECT_FLOAT_EQ(Prefs::getFloat("timeRemaining"), left);
}

// A visit to the base map unloads the run scene with the wheel in it; the
// wait runs on from where it was when the run scene comes back.
TEST_F(Spin, TheWaitRunsOnAcrossAVisitToTheBaseMap) {
    buildSpin();
    force(firstSegment(false));
    openPanel();
    spin->clickSpin();
    seconds(8.2 + 30);
    const float left = spin->timeRemaining;
    // Makes sure that a good part of the wait has passed, so a wait that began anew at 600 could
    // not pass for a resumed one.
    ASSERT_LT(left, 600 - 29);
    w().unloadScene();
    frames(1);
    // Unloading the scene must store the seconds left just as quitting does, since the panel that
    // holds them goes away with it.
    EXPECT_FLOAT_EQ(Prefs::getFloat("timeRemaining"), left);
    buildSpin();
    EXPECT_NEAR(spin->timeRemaining, left - 1.0f - 1.0f / 60.0f, 0.05f) << "the first tick ran with the first frame";
}

// The prize is already drawn when the turn is cut short, so each way of leaving must pay it at
// once and leave the panel ready for use.
TEST_F(Spin, ClosingMidTurnPaysThePrizeOnce) {
    struct Case {
        const char* name;
        // The pop-up is passed along with the panel because one case hides it from outside,
        // without calling the panel at all.
        void (*close)(eventSpin&, engine::GameObject& popup);
    };
    const Case cases[] = {
        {"the close operation", [](eventSpin& s, engine::GameObject&) { s.eventOpenClose(false); }},
        {"another screen hides the pop-up", [](eventSpin&, engine::GameObject& p) { p.setActive(false); }},
        {"the game quits", [](eventSpin& s, engine::GameObject&) { s.world().sendApplicationQuit(); }},
    };
    for (const Case& c : cases) {
        restart();
        buildSpin();
        const int seg = firstSegment(false);
        force(seg);
        openPanel();
        spin->clickSpin();
        // Two of the eight seconds have passed, so the wheel is certainly still turning when it is
        // cut short.
        seconds(2);
        c.close(*spin, *popup);
        frames(2);
        const int coins = spin->listDataSpin[static_cast<size_t>(seg)].cointGift;
        EXPECT_EQ(infoPlayer::cointPlayer, coins) << c.name;
        EXPECT_FALSE(spin->isSpining) << c.name;
        EXPECT_TRUE(spin->btnClose->interactable) << c.name;
        // This runs past the moment at which the uncut turn would have stopped, so a prize paid a
        // second time by a leftover turn would show.
        seconds(8);
        EXPECT_EQ(infoPlayer::cointPlayer, coins) << c.name << ": paid once";
        EXPECT_EQ(Prefs::getInt("cointPlayer"), coins) << c.name;
    }
}

TEST_F(Spin, HatSegmentGivesAHatOrNamesTheCoinsWhenNoneIsLeft) {
    // The names are set to known texts, so the caption of the prize can be compared with the row
    // of the hat that was given.
    for (auto& row : catalogue->listDataProductHat) row.nameItem = "Hat no. " + std::to_string(row.id);
    buildSpin();
    const int seg = firstSegment(true);
    ASSERT_GE(seg, 0) << "the wheel has a hat segment";
    force(seg);
    openPanel();
    const size_t owned = catalogue->listHatOpen.size();
    spin->clickSpin();
    seconds(8.2);
    // Hats 1 and 4 are the ones a reward may give in the fixture's catalogue.
    ASSERT_EQ(catalogue->listHatOpen.size(), owned + 1);
    // A new hat is appended to the owned list, so the last entry is the one the wheel gave. The
    // draw between the two hats is not fixed, so the test accepts either and goes on with that id.
    const int id = catalogue->listHatOpen.back();
    EXPECT_TRUE(id == 1 || id == 4) << id;
    EXPECT_EQ(Prefs::getInt("HatOpen" + std::to_string(id)), 1);
    EXPECT_EQ(spin->iconReward->sprite.name, "hatIcon" + std::to_string(id));
    EXPECT_EQ(spin->txtReward->text, "");
    EXPECT_TRUE(spin->titleHatReward->activeSelf()) << "the prize says what it is";
    EXPECT_EQ(spin->txtHatReward->text, catalogue->listDataProductHat[static_cast<size_t>(id)].nameItem);
    EXPECT_EQ(infoPlayer::cointPlayer, 0);
    EXPECT_EQ(infoPlayer::hatSelect, 0) << "owned, not worn";

    // Every hat it could give is owned: the best coin segment instead, named on the panel.
    catalogue->grant(typeShop::Hat, id == 1 ? 4 : 1);
    spin->clickSpin(); // by video now
    // Slightly longer than the first turn, because the answer of the video comes before the wheel
    // starts.
    seconds(8.5);
    // The hat paid no coins, so the whole balance comes from this second turn.
    EXPECT_EQ(infoPlayer::cointPlayer, bestCoins());
    EXPECT_EQ(spin->txtReward->text, "+" + std::to_string(bestCoins()));
    EXPECT_EQ(spin->iconReward->sprite.name, "coin");
    EXPECT_FALSE(spin->titleHatReward->activeSelf()) << "no hat caption over coins";
    // One hat came from the wheel and one from the grant above. The second turn must have added
    // none.
    EXPECT_EQ(catalogue->listHatOpen.size(), owned + 2);
}

} // namespace
