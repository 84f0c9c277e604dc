/*
 * Checks the panel shown during a run: it starts the run and the follow camera, writes the level
 * caption, fills the progress bar and draws the key slots. The fixture builds the panel hidden,
 * then each test adds a goal, a castle or a gold chest, and shows the panel through the panel
 * manager. The goal has to exist and have had a frame to register before that, because the start
 * distance is measured against it. After that a test moves the carrier or changes the run's state,
 * and the next frame redraws the bar.
 */
#include "game/RunFixture.h"
#include "game/run/eventHomVang.h"
#include "game/siege/castleManager.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

class Hud : public RunFixture {
public:
    eventPanelGamePlay* hud = nullptr;
    engine::GameObject* endPoint = nullptr;
    std::vector<engine::Image*> slots;

    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildPanels();
        buildCamera();
        buildLevel(1);
        auto* hudObject = panelObjects[static_cast<size_t>(panelType::PanelPlayGame)];
        // The panel goes off before the component is added, so the component is first enabled when
        // a test shows the panel, with its children and sprites already set.
        hudObject->setActive(false);
        hud = hudObject->addComponent<eventPanelGamePlay>();
        hud->imgProcessLevel = w().createObject("bar", &hudObject->transform())->addComponent<engine::Image>();
        hud->txtLevel = w().createObject("caption", &hudObject->transform())->addComponent<engine::Text>();
        auto* keys = w().createObject("keys", &hudObject->transform());
        for (int i = 0; i < 3; ++i)
            slots.push_back(w().createObject("slot" + std::to_string(i), &keys->transform())->addComponent<engine::Image>());
        hud->parentKey = keys;
        hud->sprKeyOpen.name = "keyOpen";
        hud->sprKeyLock.name = "keyLock";
        endPoint = w().createObject("posStartBattle");
        endPoint->transform().setPosition({0, 0, 50});
    }
    // The end point is assigned while the castle is inactive, so it is known by the time the
    // castle registers.
    void addCastle() {
        auto* o = inactive("castle");
        o->addComponent<castleManager>()->posStartBattle = endPoint;
        o->setActive(true);
    }
    void showHud() {
        frames(1); // the castle or chest registers itself when it starts
        panels->showHidePanel(panelType::PanelPlayGame);
    }
    float fill() const { return hud->imgProcessLevel->fillAmount(); }
};

// The stored level is an index from 0 and the caption adds 1, so index 0 reads LEVEL 1 and index
// 11 reads LEVEL 12.
TEST_F(Hud, ShowingItStartsTheRunAndTheFollowCamera) {
    infoPlayer::level = 0;
    addCastle();
    showHud();
    EXPECT_TRUE(run->isStartGame);
    EXPECT_TRUE(camera->isFollow);
    EXPECT_EQ(hud->txtLevel->text, "LEVEL 1");
    panels->showHidePanel(panelType::PanelLose);
    EXPECT_FALSE(camera->isFollow) << "hiding the HUD stops following";
    infoPlayer::level = 11;
    panels->showHidePanel(panelType::PanelPlayGame);
    EXPECT_EQ(hud->txtLevel->text, "LEVEL 12") << "the caption is written each time it shows";
}

// The remaining distance is cut to whole units before the division. With 39.6 or 39.1 left out of
// 50, both count as 39 and the bar stands at 1 - 39/50 = 0.22.
TEST_F(Hud, TheBarFillsInWholeUnitsTowardTheCastle) {
    addCastle();
    showHud();
    EXPECT_FLOAT_EQ(hud->startDistance(), 50.0f);
    frames(1);
    EXPECT_FLOAT_EQ(fill(), 0.0f);
    carrier->transform().setPosition({0, 0, 10.4f}); // 39.6 to go: 39 whole units
    frames(1);
    EXPECT_FLOAT_EQ(fill(), 1.0f - 39.0f / 50.0f);
    carrier->transform().setPosition({0, 0, 10.9f}); // 39.1 to go: the same step
    frames(1);
    EXPECT_FLOAT_EQ(fill(), 1.0f - 39.0f / 50.0f);
}

// With 45 of 50 units left the bar is at 0.1, so the full bar can only come from the battle flag
// and not from the distance.
TEST_F(Hud, TheBarJumpsToFullWhenTheBattleStarts) {
    addCastle();
    showHud();
    carrier->transform().setPosition({0, 0, 5});
    frames(1);
    ASSERT_LT(fill(), 0.5f);
    run->isBattle = true;
    frames(1);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

// Without a castle the chest's own point is the goal, and the start distance is cut to whole units
// too: 30.7 becomes 30.
TEST_F(Hud, ABonusLevelMeasuresToTheGoldChest) {
    auto* o = inactive("chest");
    auto* chestEnd = w().createObject("chestStart");
    chestEnd->transform().setPosition({0, 0, 30.7f});
    o->addComponent<eventHomVang>()->posStartBattle = chestEnd;
    o->setActive(true);
    showHud();
    EXPECT_FLOAT_EQ(hud->startDistance(), 30.0f);
}

// A goal 0.5 away gives a start distance of 0 whole units. The bar must then read full and not the
// result of dividing by zero.
TEST_F(Hud, StartingAtTheEndShowsAFullBar) {
    endPoint->transform().setPosition({0, 0, 0.5f});
    addCastle();
    showHud();
    frames(1);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

// Keys held and the sprite expected in each slot, in the order the slots were created.
struct KeyCase {
    int keys;
    std::vector<std::string> sprites;
};

class KeySlots : public Hud, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySlots, OpenOneSlotPerKeyHeld) {
    infoPlayer::key = GetParam().keys;
    addCastle();
    showHud();
    std::vector<std::string> got;
    for (auto* s : slots) got.push_back(s->sprite.name);
    EXPECT_EQ(got, GetParam().sprites);
}

// Seven keys are more than there are slots: all three open and the surplus is ignored.
INSTANTIATE_TEST_SUITE_P(Table, KeySlots,
                         ::testing::Values(KeyCase{0, {"keyLock", "keyLock", "keyLock"}},
                                           KeyCase{2, {"keyOpen", "keyOpen", "keyLock"}},
                                           KeyCase{3, {"keyOpen", "keyOpen", "keyOpen"}},
                                           KeyCase{7, {"keyOpen", "keyOpen", "keyOpen"}}));

// The slots do not follow the key count by themselves within a frame; whoever changes it calls the
// redraw.
TEST_F(Hud, UpdatekeyRedrawsAfterAPickup) {
    addCastle();
    showHud();
    EXPECT_EQ(slots[0]->sprite.name, "keyLock");
    infoPlayer::key = 1;
    hud->updatekey();
    EXPECT_EQ(slots[0]->sprite.name, "keyOpen");
    EXPECT_EQ(slots[1]->sprite.name, "keyLock");
}

} // namespace
