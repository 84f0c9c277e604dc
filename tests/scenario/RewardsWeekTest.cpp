// A week of the rewards played in the test's own process on a moving local
// clock: the daily calendar claimed on three dates in a row, by video once, a
// skipped date restarting the streak; the free spin, its countdown waited out
// and a spin by video; three keys taken to the chests with the extra keys'
// video and its hat; a gift box opened for a video; then on to the
// calendar's two hat days. Every payout is checked against the store as the
// panels name it.
#include <gtest/gtest.h>

#include <string>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"
#include "game/meta/eventDaily.h"
#include "game/meta/eventGiftKey.h"
#include "game/meta/eventSpin.h"
#include "game/meta/menuProductShop.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventPanelGame.h"
#include "game/siege/castleManager.h"

namespace {

constexpr double kDay = 24 * 3600;
constexpr const char* kDaily = "Canvas/PanelDaily/Frame/";
constexpr const char* kSpin = "Canvas/PanelSpin/Popup/Frame/";
constexpr const char* kChests = "Canvas/PanelGiftKey/Frame/";

class RewardsWeek : public InProcessGame {
protected:
    void SetUp() override { start("2026-12-21T09:00:00"); } // a Monday
    bool click(const std::string& path) { return InProcessGame::click(path, 0.1); }
    bool shown(panelType t) { return eventPanelGame::instance->isShown(t); }
    bool active(const std::string& path) {
        auto* o = w().findIncludingInactive(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        auto* o = w().findIncludingInactive(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static int storedCoins() { return engine::Prefs::getInt("cointPlayer"); }
    // "+ 50" or "+50" as shown on a panel; 0 for an empty text.
    static int amountOf(const std::string& t) {
        const size_t digit = t.find_first_of("0123456789");
        return digit == std::string::npos ? 0 : std::stoi(t.substr(digit));
    }
    // The next day at the same hour; the daily panel is opened from the main panel.
    void nextDay(int days = 1) {
        app->manualClock()->advance(days * kDay);
        seconds(0.1);
    }
    eventDaily& daily() { return *w().findObjectOfType<eventDaily>(true); }
    eventSpin& spin() { return *w().findObjectOfType<eventSpin>(true); }

    // Opens the calendar and claims today's gift; returns the coins it paid.
    int claimDaily(bool byVideo, int expectedDay) {
        if (!shown(panelType::PanelDaily)) click("Canvas/PanelMain/MainMeta/BtnDaily");
        seconds(1.1);
        EXPECT_TRUE(active(std::string(kDaily) + "Buttons")) << "day " << expectedDay << " is claimable";
        EXPECT_EQ(daily().countToday, expectedDay - 1) << "the streak stands at day " << expectedDay;
        const int row = daily().listDataGift[static_cast<size_t>(daily().countToday)].cointGif;
        const int before = storedCoins();
        click(std::string(kDaily) + (byVideo ? "Buttons/BtnClaimX" : "Buttons/BtnClaim"));
        seconds(0.2);
        const int paid = storedCoins() - before;
        EXPECT_EQ(paid, byVideo ? row * daily().claimX : std::max(row, 0)) << "day " << expectedDay;
        EXPECT_FALSE(active(std::string(kDaily) + "Buttons")) << "claimed";
        click(std::string(kDaily) + "BtnClose");
        return paid;
    }

    // One turn of the wheel from the main panel; the coins stored must be what the prize shows.
    void spinOnce(bool free) {
        click("Canvas/PanelMain/MainMeta/BtnSpin");
        seconds(1.1);
        EXPECT_EQ(spin().isSpinWithVideo, !free);
        const int before = storedCoins();
        const size_t hats = menuProductShop::instance->listHatOpen.size();
        click(std::string(kSpin) + "BtnSpin");
        ASSERT_TRUE(spin().isSpining);
        seconds(8.2);
        ASSERT_FALSE(spin().isSpining);
        const std::string prize = text(std::string(kSpin) + "Reward/Amount");
        EXPECT_EQ(storedCoins() - before, amountOf(prize)) << "the prize shown is the prize stored: " << prize;
        if (prize.empty()) {
            EXPECT_EQ(menuProductShop::instance->listHatOpen.size(), hats + 1) << "a hat";
        }
        seconds(3.1);
        click(std::string(kSpin) + "BtnClose");
    }

    // From the main panel: run the level to its end and win it.
    void winALevel() {
        for (int i = 0; i < 600 && !shown(panelType::PanelMain); ++i) app->step(kFrame);
        ASSERT_TRUE(shown(panelType::PanelMain));
        bridge::pointerDown(w(), {540, 1200});
        app->step(kFrame);
        engine::GameObject* end = castleManager::instance ? castleManager::instance->posStartBattle.get()
                                                          : eventHomVang::instance->posStartBattle.get();
        ASSERT_TRUE(end);
        for (int i = 0; i < 90 * 60 && Drag::instance->transform().position().z < end->transform().position().z; ++i)
            app->step(kFrame);
        bridge::pointerUp(w(), {540, 1200});
        app->step(kFrame);
    }
};

TEST_F(RewardsWeek, DailySpinChestsAndGiftBoxOverSevenDays) {
    int coins = 0;
    // Monday: the calendar opened by itself; day 1, then the free spin.
    ASSERT_TRUE(shown(panelType::PanelDaily));
    coins += claimDaily(false, 1);
    EXPECT_FALSE(active("Canvas/PanelMain/MainMeta/BtnDaily/BadgeDaily"));
    EXPECT_TRUE(active("Canvas/PanelMain/MainMeta/BtnSpin/BadgeSpin")) << "a free spin is ready";
    spinOnce(true);
    coins = storedCoins();
    EXPECT_EQ(engine::Prefs::getInt("isSpinReward"), 1);
    EXPECT_FALSE(active("Canvas/PanelMain/MainMeta/BtnSpin/BadgeSpin"));
    EXPECT_EQ(text(std::string(kSpin) + "BtnSpin/Time").size(), 5u) << "mm:ss on the button";
    // A spin by video meanwhile pays and leaves the wait as it runs.
    const float waitBefore = spin().timeRemaining;
    spinOnce(false);
    EXPECT_LT(spin().timeRemaining, waitBefore);
    EXPECT_GT(spin().timeRemaining, waitBefore - 20);

    // Tuesday: day 2 by video; the countdown waited out gives the next free spin.
    nextDay();
    claimDaily(true, 2);
    seconds(spin().timeRemaining + 3);
    EXPECT_EQ(engine::Prefs::getInt("isSpinReward"), 0) << "the wait ran out";
    EXPECT_TRUE(active("Canvas/PanelMain/MainMeta/BtnSpin/BadgeSpin"));
    spinOnce(true);

    // Wednesday: day 3. Thursday skipped. Friday: the streak starts again at day 1.
    nextDay();
    claimDaily(false, 3);
    nextDay(2);
    claimDaily(false, 1);
    EXPECT_EQ(engine::Prefs::getInt("countToday"), 1);

    // Saturday: a level won with a gift box taken and three keys held.
    nextDay();
    claimDaily(false, 2);
    winALevel();
    GameManager::instancerManager->isGiftBox = true;
    profile::set(infoPlayer::key, 3);
    coins = storedCoins();
    GameManager::instancerManager->showHideWinLose(true);
    seconds(4.1);
    ASSERT_TRUE(shown(panelType::PanelWin));
    coins += 50;
    EXPECT_EQ(storedCoins(), coins) << "the win pays at once";
    seconds(4); // the count-up, then the way on
    ASSERT_TRUE(click("Canvas/PanelWin/Frame/BtnNext"));
    ASSERT_TRUE(shown(panelType::PanelGiftBox)) << "the gift box comes first";
    const size_t hatsBefore = menuProductShop::instance->listHatOpen.size();
    ASSERT_TRUE(click("Canvas/PanelGiftBox/Frame/BtnGetIt"));
    seconds(1.2);
    const std::string gift = text("Canvas/PanelGiftBox/Frame/Amount");
    coins += amountOf(gift);
    EXPECT_EQ(storedCoins(), coins) << "gift box: " << gift;
    ASSERT_TRUE(click("Canvas/PanelGiftBox/Frame/BtnContinue"));
    ASSERT_TRUE(shown(panelType::PanelGiftKey)) << "then the key chests";
    EXPECT_EQ(engine::Prefs::getInt("key"), 0) << "the keys are used up";
    for (const char* box : {"Box1", "Box5", "Box9"}) {
        ASSERT_TRUE(click(std::string(kChests) + "Boxes/" + box + "/ChestLid"));
        coins += amountOf(text(std::string(kChests) + "Boxes/" + box + "/Amount"));
    }
    EXPECT_EQ(storedCoins(), coins);
    ASSERT_TRUE(click(std::string(kChests) + "Buttons/BtnVideo"));
    seconds(0.2);
    const size_t hatsMid = menuProductShop::instance->listHatOpen.size();
    int hatChests = 0;
    for (const char* box : {"Box2", "Box3", "Box4"}) {
        ASSERT_TRUE(click(std::string(kChests) + "Boxes/" + box + "/ChestLid"));
        const std::string t = text(std::string(kChests) + "Boxes/" + box + "/Amount");
        coins += amountOf(t);
        hatChests += t.empty() ? 1 : 0;
    }
    EXPECT_EQ(hatChests, 1) << "one chest of the second round holds a hat";
    EXPECT_EQ(menuProductShop::instance->listHatOpen.size(), hatsMid + 1);
    EXPECT_GE(hatsMid, hatsBefore);
    EXPECT_EQ(storedCoins(), coins);
    EXPECT_FALSE(active(std::string(kChests) + "Buttons/BtnVideo")) << "one extra set of keys a visit";
    ASSERT_TRUE(click(std::string(kChests) + "Buttons/BtnContinue"));
    seconds(1.5);
    EXPECT_TRUE(shown(panelType::PanelMain)) << "the next level";

    // Sunday: day 3 of the new streak; nothing of the week got lost.
    nextDay();
    claimDaily(false, 3);
    EXPECT_EQ(engine::Prefs::getInt("key"), 0);
    EXPECT_EQ(engine::Prefs::getString("timeDailySave"), "2026:12:27");
    EXPECT_EQ(infoPlayer::cointPlayer, storedCoins());

    // On to the calendar's hat days: the first gives hat 39, the next round's hat 40.
    const int days = daily().allCountDay;
    for (int day = 4; day <= days; ++day) {
        nextDay();
        claimDaily(false, day);
    }
    EXPECT_EQ(engine::Prefs::getInt("HatOpen39"), 1);
    EXPECT_EQ(engine::Prefs::getInt("HatOpen40"), 0);
    for (int day = 1; day <= days; ++day) {
        nextDay();
        claimDaily(false, day);
    }
    EXPECT_EQ(engine::Prefs::getInt("HatOpen40"), 1);
    EXPECT_EQ(engine::Prefs::getInt("indexGiftDaily"), 2);
}

} // namespace
