// Level 1 played in this process from the main panel to its win panel
// through the castle siege, and a bonus level to its gold chest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"
#include "engine/view/MeshRenderer.h"
#include "game/combat/playerManager.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventGate.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"
#include "game/siege/siegeBar.h"
#include "engine/content/Content.h"
#include "engine/store/KeyValueStore.h"
#include "game/combat/allyPlayer.h"

namespace {

class Siege : public InProcessGame {
protected:
    void SetUp() override {
        start();
        // A fatal assertion inside start() only returns from start(), so its failure has to be
        // checked here before anything is clicked.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(click("Canvas/PanelDaily/Frame/BtnClose"));
    }
    bool shown(panelType t) { return eventPanelGame::instance->isShown(t); }
    GameManager& run() { return *GameManager::instancerManager; }

    // The name of the level template now built ("LevelBonus2").
    static std::string templateBuilt() {
        engine::Transform& t = eventLoadLevel::instance->posLevel->transform();
        for (size_t i = t.childCount(); i-- > 0;)
            if (!t.child(i)->gameObject().isPendingDestroy()) return t.child(i)->gameObject().name();
        return "";
    }

    // Holds from the main panel until the approach takes the crowd over, then lets go.
    void runToTheApproach() {
        // Both waits are capped by a step count, so a game that never gets there fails the
        // assertion after the loop instead of hanging.
        for (int i = 0; i < 600 && !shown(panelType::PanelMain); ++i) step();
        ASSERT_TRUE(shown(panelType::PanelMain));
        // One press is enough: the pointer stays down through every step until isBattle is set,
        // and is released only then.
        bridge::pointerDown(w(), {kHoldX, kHoldY});
        for (int i = 0; i < 90 * 60 && !run().isBattle; ++i) step();
        ASSERT_TRUE(run().isBattle) << "the crowd reached the approach";
        bridge::pointerUp(w(), {kHoldX, kHoldY});
    }
};

TEST_F(Siege, LevelOneHeldThroughIsWonAtTheCastle) {
    ASSERT_TRUE(castleManager::instance);
    castleManager& castle = *castleManager::instance;
    const int defenders = static_cast<int>(castle.posSpawn->transform().childCount());
    EXPECT_EQ(defenders, 5) << "level 1's row";
    runToTheApproach();
    const int crowd = run().crowdCount();
    EXPECT_GE(crowd, defenders) << "holding through level 1 gathers a crowd that can win";

    // Carried to the battle line, lined up in rows of seven.
    seconds(run().timeBattle + run().timeSetUpBattle + 0.2);
    EXPECT_LT(glm::distance(Drag::instance->transform().position(), castle.allyAnchor->transform().position()), 0.5f);
    std::set<long> rows;
    for (auto& m : run().parentAllPlayer->transform().children())
        rows.insert(std::lround(m->transform().localPosition().z * 10));
    EXPECT_EQ(static_cast<int>(rows.size()), (crowd + 6) / 7) << "rows of seven";

    // The battle ticks, the castle empties, the crowd marches and the gate falls.
    eventGate* gate = castle.gameObject().getComponentInChildren<eventGate>();
    ASSERT_NE(gate, nullptr);
    bool ticked = false;
    double hit = -1;
    for (int i = 0; i < 60 * 60 && !shown(panelType::PanelWin); ++i) {
        step();
        ticked = ticked || eventBattleWithEnemyInCastle::instacne->isInvoking("countDownBattleAlly");
        if (hit < 0 && gate->destroyed()) hit = now;
    }
    EXPECT_TRUE(ticked);
    ASSERT_GE(hit, 0) << "the crowd shot the gate";
    ASSERT_TRUE(shown(panelType::PanelWin));
    EXPECT_NEAR(now - hit, 8.0, 2 * kFrame) << "the win panel follows the gate's first hit by 8 s";
    EXPECT_EQ(castle.posSpawn->transform().childCount(), 0u);
    EXPECT_FALSE(castle.gate->activeSelf()) << "the gate fell";
    EXPECT_TRUE(run().parentAllPlayer->transform().childCount() > 0);
    EXPECT_TRUE(playerManager::instance->aniPlayer->getBool("dance")) << "the crowd dances";
    EXPECT_FALSE(run().isEnemyWin);
    EXPECT_EQ(infoPlayer::level, 1) << "the win panel moved the level on";
}

TEST_F(Siege, ACastleTooStrongWinsAndItsDefendersDance) {
    // Defenders far stronger than a level 1 crowd: 90 + 8 % × 90 × 400 hit points each.
    profile::set(infoPlayer::levelUpHPEnemy, 400);
    castleManager& castle = *castleManager::instance;
    runToTheApproach();
    double emptied = -1;
    for (int i = 0; i < 240 * 60 && !shown(panelType::PanelLose); ++i) {
        step();
        if (emptied < 0 && run().crowdCount() == 0) emptied = now;
    }
    ASSERT_GE(emptied, 0) << "the crowd was wiped out";
    ASSERT_TRUE(shown(panelType::PanelLose));
    EXPECT_NEAR(now - emptied, 6.0, 3 * kFrame) << "the lose panel 6 s after the last member fell";
    ASSERT_GT(castle.posSpawn->transform().childCount(), 0u);
    for (auto& d : castle.posSpawn->transform().children())
        EXPECT_TRUE(d->getComponent<engine::Animator>()->getBool("dance")) << "the defenders celebrate";
    EXPECT_TRUE(castle.gate->activeSelf());
}

TEST_F(Siege, ABonusLevelEndsAtItsGoldChest) {
    profile::set(infoPlayer::level, 4);
    // The first level is already loaded, so the changed number takes effect through this call; the
    // chest is looked up only afterwards.
    eventLoadLevel::instance->loadLevel();
    seconds(0.2);
    ASSERT_FALSE(castleManager::instance) << "level 5 has no castle";
    ASSERT_TRUE(eventHomVang::instance);
    eventHomVang& chest = *eventHomVang::instance;
    runToTheApproach();
    double hit = -1;
    for (int i = 0; i < 60 * 60 && !shown(panelType::PanelWin); ++i) {
        step();
        // The chest's box becoming disabled marks the first hit, from which the 8 s are measured.
        if (hit < 0 && !chest.box->enabled()) hit = now;
    }
    ASSERT_GE(hit, 0) << "the crowd shot the chest";
    ASSERT_TRUE(shown(panelType::PanelWin));
    EXPECT_NEAR(now - hit, 8.0, 2 * kFrame);
    EXPECT_FALSE(chest.hom->activeSelf()) << "the chest burst";
    EXPECT_FALSE(eventBattleWithEnemyInCastle::instacne->isInvoking("waitBattleAllyWithEnemy"))
        << "no battle at a chest";
}

// The chest's sequence, from the approach to the win panel, as the camera
// frames it: the finish arch the crowd ran under stays out of the picture
// (its beam once cut across the crowd for the whole sequence), and the
// ground and the scenery go on past the top of the frame.
class ChestFraming : public Siege, public ::testing::WithParamInterface<const char*> {
protected:
    // Corners of a box shape in world space.
    static std::vector<engine::Vec3> corners(const engine::MeshRenderer& r) {
        const engine::Mat4 m = r.transform().localToWorldMatrix() * r.shapeMatrix();
        std::vector<engine::Vec3> out;
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 c((i & 1 ? 0.5f : -0.5f) * r.size.x, (i & 2 ? 0.5f : -0.5f) * r.size.y,
                                 (i & 4 ? 0.5f : -0.5f) * r.size.z);
            out.push_back(engine::Vec3(m * engine::Vec4(c, 1.0f)));
        }
        return out;
    }
    // Wholly outside the view: every corner behind the near plane or past
    // one and the same edge of the frame.
    static bool outOfView(const engine::Camera& cam, const std::vector<engine::Vec3>& points) {
        int behind = 0, left = 0, right = 0, below = 0, above = 0;
        for (const engine::Vec3& p : points) {
            const engine::Vec3 v = cam.worldToViewportPoint(p);
            behind += v.z < cam.nearClipPlane;
            left += v.z >= cam.nearClipPlane && v.x < 0;
            right += v.z >= cam.nearClipPlane && v.x > 1;
            below += v.z >= cam.nearClipPlane && v.y < 0;
            above += v.z >= cam.nearClipPlane && v.y > 1;
        }
        const int n = static_cast<int>(points.size());
        return behind == n || left + behind == n || right + behind == n || below + behind == n || above + behind == n;
    }
    // Where the ray through a viewport point meets the ground (y = 0).
    static engine::Vec3 onGround(const engine::Camera& cam, engine::Vec2 viewport) {
        const engine::Ray ray = cam.viewportPointToRay(viewport);
        return ray.getPoint(ray.direction.y < 0 ? -ray.origin.y / ray.direction.y : 1e6f);
    }
};

TEST_P(ChestFraming, TheArchStaysOutOfViewAndTheWorldReachesPastTheFrame) {
    const std::string wanted = GetParam();
    profile::set(infoPlayer::level, 4);
    // The bonus template is drawn at random: build again until it is this one.
    for (int i = 0; i < 40 && templateBuilt() != wanted; ++i) {
        eventLoadLevel::instance->loadLevel();
        seconds(0.2);
    }
    ASSERT_EQ(templateBuilt(), wanted);
    ASSERT_TRUE(eventHomVang::instance);
    eventHomVang& chest = *eventHomVang::instance;
    ASSERT_NE(chest.gameObject().path().find(wanted), std::string::npos) << "this level's chest";
    engine::Transform* arch = chest.transform().find("FinishArch");
    ASSERT_NE(arch, nullptr);
    const auto archLooks = arch->gameObject().getComponentsInChildren<engine::MeshRenderer>();
    ASSERT_GE(archLooks.size(), 3u) << "posts and beam";
    const engine::Transform* ground = eventLoadLevel::instance->posLevel->transform().find(wanted + "/Ground");
    ASSERT_NE(ground, nullptr);
    const engine::MeshRenderer& groundLook = *ground->gameObject().getComponent<engine::MeshRenderer>();
    float sceneryEnd = -1e9f; // the furthest tree, rock or pole of the level
    for (engine::MeshRenderer* r : eventLoadLevel::instance->posLevel->getComponentsInChildren<engine::MeshRenderer>())
        if (r->gameObject().path().find("/Scenery") != std::string::npos)
            sceneryEnd = std::max(sceneryEnd, r->transform().position().z);

    runToTheApproach();
    ASSERT_FALSE(HasFatalFailure());
    int frames = 0, archSeen = 0, groundEnds = 0;
    float topZ = -1e9f; // the furthest ground the frame's top edge shows
    // The crowd has just run under the arch; the sequence starts at the battle line.
    for (int i = 0; i < 10 * 60 && glm::distance(Drag::instance->transform().position(), chest.allyAnchor->transform().position()) > 0.5f; ++i)
        step();
    for (int i = 0; i < 60 * 60 && !shown(panelType::PanelWin); ++i) {
        step();
        const engine::Camera& cam = *engine::Camera::main(w());
        ++frames;
        for (const engine::MeshRenderer* part : archLooks) archSeen += !outOfView(cam, corners(*part));
        const engine::Vec3 g = ground->position();
        for (float x : {0.0f, 1.0f}) {
            const engine::Vec3 p = onGround(cam, {x, 1.0f});
            topZ = std::max(topZ, p.z);
            groundEnds += std::abs(p.x - g.x) > groundLook.size.x / 2 || std::abs(p.z - g.z) > groundLook.size.z / 2;
        }
    }
    ASSERT_TRUE(shown(panelType::PanelWin));
    EXPECT_GT(frames, 8 * 60) << "the sequence was watched";
    EXPECT_EQ(archSeen, 0) << "parts of the finish arch in view, over " << frames << " frames";
    EXPECT_EQ(groundEnds, 0) << "the frame's top corners look past the ground's end";
    EXPECT_GT(sceneryEnd, topZ) << "the scenery ends before the top of the frame";
}

// Sieges as a typical crowd meets them (the bot's crowd at the castle and
// its hit-point upgrades on that level of its first evening): each lasts 4 to
// 8 s and both sides lose members, so the strength bar moves both ways. On
// the first levels the crowd outnumbers the castle ten to one and each fallen
// member pulls the bar back only a little; from level 13 on the castle takes
// half the crowd and the bar swings back by several hundredths.
struct SiegeRow {
    int number;     // the level number
    int tmpl;       // the normal template it builds
    int crowd;      // members at the castle
    int hpUpgrades; // damage and armour levels bought
    float fallsBack; // the least the bar moves back toward the castle, summed over the siege
};
void PrintTo(const SiegeRow& r, std::ostream* os) { *os << "level " << r.number << " template " << r.tmpl; }

class SiegeTension : public InProcessGame, public ::testing::WithParamInterface<SiegeRow> {
protected:
    void SetUp() override {
        const SiegeRow& r = GetParam();
        const int before = r.number - 1, bonuses = before / 5;
        {
            auto store = engine::KeyValueStore::open(dir.path / "data" / "progress.db");
            ASSERT_TRUE(store);
            store->setInt("level", before);
            store->setInt("indexLevelBonus", bonuses);
            store->setInt("saveLevelBonus", bonuses * 5);
            store->setInt("levelUpHPEnemy", before / 2);
            store->setInt("levelMinusHp", before / 2);
            store->setInt("levelUpDame", (r.hpUpgrades + 1) / 2);
            store->setInt("levelUpArmor", r.hpUpgrades / 2);
            // Past the last template in order, the level replays the template drawn for it.
            store->setInt("saveLevelMax", before);
            store->setInt("saveLevelLoadMax", r.tmpl);
            store->setInt("isFinishWaitTimeDaily", 1);
        }
        start();
    }
    bool shown(panelType t) { return eventPanelGame::instance->isShown(t); }
};

TEST_P(SiegeTension, LastsFourToEightSecondsAndTheBarMovesBothWays) {
    const SiegeRow& row = GetParam();
    for (int i = 0; i < 600 && !shown(panelType::PanelMain); ++i) step();
    ASSERT_TRUE(shown(panelType::PanelMain));
    ASSERT_TRUE(castleManager::instance);
    GameManager& run = *GameManager::instancerManager;
    EXPECT_NE(run.gameObject().name().find("Level" + std::to_string(row.tmpl)), std::string::npos);
    // The run itself is other tests' business: the crowd starts at the castle's door.
    bridge::pointerDown(w(), {kHoldX, kHoldY});
    step();
    Drag& carrier = *Drag::instance;
    const engine::Vec3 door = castleManager::instance->posStartBattle->transform().position();
    carrier.transform().setPosition(engine::Vec3(0, carrier.transform().position().y, door.z - 6));
    playerManager& player = *playerManager::instance;
    for (int i = run.crowdCount(); i < row.crowd; ++i) {
        auto* o = w().system<engine::Content>().instantiate("Prefabs/Ally", &run.gameObject().transform());
        o->transform().setPosition(player.transform().position() +
                                   engine::Vec3(static_cast<float>(i % 7 - 3) * 0.6f, 0, -static_cast<float>(i / 7) * 0.6f));
        o->getComponent<allyPlayer>()->onTriggerEnter(*player.capsule);
    }
    for (int i = 0; i < 10 * 60 && !run.isBattle; ++i) step();
    ASSERT_TRUE(run.isBattle);
    bridge::pointerUp(w(), {kHoldX, kHoldY});
    EXPECT_EQ(run.crowdCount(), row.crowd);

    eventBattleWithEnemyInCastle& battle = *eventBattleWithEnemyInCastle::instacne;
    for (int i = 0; i < 10 * 60 && !battle.running(); ++i) step();
    ASSERT_TRUE(battle.running());
    const double began = now;
    const siegeBar& bar = *siegeBar::instance;
    float last = bar.imgAlly->fillAmount(), rose = 0, fell = 0;
    while (battle.running() && now - began < 30) {
        step();
        const float share = bar.imgAlly->fillAmount();
        rose += std::max(share - last, 0.0f);
        fell += std::max(last - share, 0.0f);
        last = share;
    }
    const double lasted = now - began;
    EXPECT_GE(lasted, 4.0);
    EXPECT_LE(lasted, 8.0);
    EXPECT_GT(run.crowdCount(), 0) << "a typical crowd wins";
    EXPECT_LT(run.crowdCount(), row.crowd) << "at a cost";
    EXPECT_GT(rose, 0.02f) << "the bar moved toward the crowd";
    EXPECT_GT(fell, row.fallsBack) << "and back toward the castle";
}

INSTANTIATE_TEST_SUITE_P(Typical, SiegeTension,
                         ::testing::Values(SiegeRow{1, 1, 33, 1, 0.003f}, SiegeRow{9, 8, 35, 7, 0.01f},
                                           SiegeRow{13, 11, 29, 9, 0.05f}, SiegeRow{21, 17, 36, 14, 0.05f},
                                           SiegeRow{33, 21, 38, 20, 0.05f}),
                         [](const ::testing::TestParamInfo<SiegeRow>& i) {
                             return "Level" + std::to_string(i.param.number);
                         });

INSTANTIATE_TEST_SUITE_P(Templates, ChestFraming, ::testing::Values("LevelBonus1", "LevelBonus2", "LevelBonus3"));

} // namespace
