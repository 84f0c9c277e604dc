// How a level ends: the gate's first hit and the castle's win sequence, the
// gold chest's burst, and the boss's bar driven by the pool.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/bossManager.h"
#include "game/run/eventGate.h"
#include "game/run/eventHomVang.h"
#include "game/siege/SiegeFixture.h"
#include "game/siege/moveBattle.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

class Ending : public SiegeFixture {
public:
    // A collider tagged as one of the crowd's bullets. The tests also send in a sphere tagged
    // "Player", so the tag is what sets a shot apart and not the shape.
    engine::SphereCollider* shot(const std::string& name = "shot") {
        auto* o = w().createObject(name);
        o->setTag("bulletPlayer");
        return o->addComponent<engine::SphereCollider>();
    }
    bool has(const std::vector<std::string>& s, const std::string& what) {
        return std::find(s.begin(), s.end(), what) != s.end();
    }
};

class Gate : public Ending {
public:
    eventGate* gateHit = nullptr;
    engine::GameObject* door = nullptr;
    std::vector<engine::GameObject*> effects;
    int dances = 0;

    void SetUp() override {
        Ending::SetUp();
        door = w().createObject("door", &castle->transform());
        castle->gate = door;
        auto* fx = w().createObject("fxWinning", &castle->transform());
        // The effects start hidden, so finding them active later proves that the win sequence
        // turned them on.
        for (const char* n : {"fireworks", "banner"}) {
            effects.push_back(w().createObject(n, &fx->transform()));
            effects.back()->setActive(false);
        }
        castle->fxWinning = fx;
        gateHit = w().createObject("gateHit", &castle->transform())->addComponent<eventGate>();
        player->actionAniDance.add([this] { ++dances; });
        // Drops what was played during set-up, so that the tests hear only the gate.
        sounds();
    }
};

TEST_F(Gate, IgnoresShotsUntilTheCrowdShootsAtIt) {
    gateHit->onTriggerEnter(*shot());
    // Longer than the eight seconds from an accepted shot to the win panel, so a sequence started
    // by mistake would have shown itself.
    seconds(9);
    EXPECT_FALSE(gateHit->destroyed());
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(shown(panelType::PanelWin));
}

TEST_F(Gate, TheFirstShotAfterTheMarchPlaysTheWinAndTheWinPanelFollowsEightSecondsLater) {
    // The flag that makes the gate accept shots; the test above leaves it unset.
    run->isDestroyGate = true;
    auto* member = w().createObject("member")->addComponent<engine::SphereCollider>();
    member->gameObject().setTag("Player");
    gateHit->onTriggerEnter(*member);
    EXPECT_FALSE(gateHit->destroyed()) << "only the crowd's shots count";
    gateHit->onTriggerEnter(*shot());
    // Arrives in the same moment as the first shot. If it started a second sequence, the dance
    // count checked below would become 2.
    gateHit->onTriggerEnter(*shot("later"));
    // Waits come in pairs just before and just after a deadline: 1.95 s and 2.05 s bracket the
    // fall of the gate at two seconds.
    seconds(1.95);
    EXPECT_TRUE(door->activeSelf()) << "the gate holds two seconds";
    seconds(0.1);
    EXPECT_FALSE(door->activeSelf());
    for (auto* e : effects) EXPECT_TRUE(e->activeSelf()) << e->name();
    auto s = sounds();
    EXPECT_TRUE(has(s, "audioSourceCastle/audiClipGate/play"));
    // About 3.05 s after the shot: fireworks and the win sound have played, but the dance comes
    // only within the following second.
    seconds(1);
    s = sounds();
    EXPECT_TRUE(has(s, "audioSourceCastle/audioClipPhaoHoa/play"));
    EXPECT_TRUE(has(s, "audioSourceInGame/audioClipWin/play"));
    EXPECT_EQ(dances, 0);
    seconds(1);
    EXPECT_EQ(dances, 1) << "a later shot starts nothing";
    // Brings the total to about 7.95 s, just short of the panel; the next 0.1 s crosses the eight
    // seconds.
    seconds(3.9);
    EXPECT_FALSE(shown(panelType::PanelWin));
    seconds(0.1);
    EXPECT_TRUE(shown(panelType::PanelWin));
    EXPECT_EQ(dances, 1);
}

class Chest : public Ending {
public:
    eventHomVang* chest = nullptr;
    engine::GameObject* hom = nullptr;
    engine::BoxCollider* box = nullptr;

    void SetUp() override {
        Ending::SetUp();
        // A bonus level has the chest in place of the castle, so the fixture's castle goes first.
        w().destroy(&castle->gameObject());
        auto* o = inactive("chest", levelRoot);
        o->transform().setPosition({0, 0, 40});
        chest = o->addComponent<eventHomVang>();
        box = o->addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // The chest gets its own box so that it can switch it off at the first shot.
        chest->box = box;
        hom = w().createObject("hom", &o->transform());
        chest->hom = hom;
        chest->posFirstCoint = w().createObject("coins", &o->transform());
        o->setActive(true);
        frames(1);
        sounds();
    }
};

TEST_F(Chest, TwoShotsInOneStepBurstItOnceAndTheWinPanelFollows) {
    // Both contacts are delivered by hand, so switching the box off cannot hold back the second
    // one. The chest itself has to ignore it, which the single burst sound below confirms.
    chest->onTriggerEnter(*shot("a"));
    chest->onTriggerEnter(*shot("b"));
    EXPECT_FALSE(box->enabled()) << "later shots pass";
    seconds(1.95);
    EXPECT_TRUE(hom->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(hom->activeSelf());
    auto s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), "audioSourceCastle/audioClipHomVang/play"), 1) << "one burst";
    EXPECT_TRUE(has(s, "audioSourceInGame/audiClipGate/play"));
    // About 4.05 s after the first shot. The waits that follow reach 7.95 s and then 8.05 s, on
    // either side of the panel's eight seconds.
    seconds(2);
    EXPECT_TRUE(has(sounds(), "audioSourceInGame/audioClipWin/play"));
    seconds(3.9);
    EXPECT_FALSE(shown(panelType::PanelWin));
    seconds(0.1);
    EXPECT_TRUE(shown(panelType::PanelWin)) << "eight seconds after the first shot";
}

TEST_F(Chest, OnlyTheCrowdsShotsOpenIt) {
    auto* member = w().createObject("member")->addComponent<engine::SphereCollider>();
    member->gameObject().setTag("Player");
    chest->onTriggerEnter(*member);
    // Past the two seconds after which an accepted shot would have burst the chest.
    seconds(3);
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(hom->activeSelf());
}

// The boss's bar and number follow the defenders' pool, and the boss dies
// only when its pool is spent.
TEST_F(Ending, TheBossBarFollowsThePoolAndTheBossFallsWhenItIsSpent) {
    // The player's pool of 100000 loses 1 a step and cannot run out. The boss's 1000 loses 100 a
    // step, so it lasts exactly ten steps.
    power->listInfoPower = {info{character::Player, 0, 100000, 0, 0, 0, 0},
                            info{character::BossBazoka, 0, 1000, 0, 0, 0, 0}};
    power->hpMinusBase = 100;
    power->ratioHpMinus = 100;
    power->hpBoosMinusBase = 1;
    power->ratioBossHpMinus = 100;
    // Set before the battle starts, so that the defenders' pool is filled from the boss's row and
    // not from the ordinary defender's.
    run->typeBoss = typeBoss::Bazoka;
    auto* boss = content().instantiate("Prefabs/Bosses/BossBazoka", &spawn->transform())->getComponent<bossManager>();
    frames(1);
    ASSERT_EQ(bossManager::instance.get(), boss);
    begin();
    // begin() has already run the first step, so the first figures recorded are 900 and 900 / 1000
    // = 0.9.
    std::vector<std::string> texts{boss->txtHp->text};
    std::vector<float> fills{boss->imgBarHp->fillAmount()};
    int aliveSteps = 0;
    // The head count is checked before each step, so the step that kills the boss is still
    // recorded and gives the final "0".
    while (e() == 1 && tick()) {
        ++aliveSteps;
        texts.push_back(boss->txtHp->text);
        fills.push_back(boss->imgBarHp->fillAmount());
    }
    EXPECT_THAT(texts, ::testing::ElementsAre("900", "800", "700", "600", "500", "400", "300", "200", "100", "0"));
    // One step inside begin() plus these nine make ten.
    EXPECT_EQ(aliveSteps, 9) << "the boss dies in the tenth step, not before";
    EXPECT_FLOAT_EQ(fills.front(), 0.9f);
    EXPECT_FLOAT_EQ(fills.back(), 0.0f);
    EXPECT_EQ(e(), 0);
    // The dead boss is moved under the dead holder and not destroyed, so its texts can still be
    // read above.
    EXPECT_EQ(boss->transform().parent(), &dead->transform());
}

} // namespace
