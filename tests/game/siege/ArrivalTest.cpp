// The castle's arrival: spawning from the table, the straight-line carry,
// the two formations of rows of seven, and the two triggers.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentValidator.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/combat/bossManager.h"
#include "game/combat/enemyCastle.h"
#include "game/run/eventHomVang.h"
#include "game/run/eventLoadLevel.h"
#include "game/siege/SiegeFixture.h"
#include "game/siege/infoEnemyCastle.h"
#include "game/siege/moveBattle.h"
#include "game/siege/startBattle.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// --- the formation rule ---

struct FormationCase {
    const char* name;
    std::vector<engine::Vec3> slots; // anchor (0, 0, 10), steps of 1 sideways and 2 between rows
};

class Formation : public ::testing::TestWithParam<FormationCase> {};

// The anchor's y is 5 while the expected slots sit at 0.25, so a slot's height comes from the
// separate height argument and only x and z follow the anchor.
TEST_P(Formation, FillsRowsOfSevenFromTheCentreOutAndStepsBack) {
    const auto& c = GetParam();
    // These live outside the loop and go into each call, so whatever formationSlot keeps in them
    // carries over to the next slot. Slots are therefore asked for in index order, starting from
    // 0.
    int ratio = 0, z = 0, x = 0;
    std::vector<engine::Vec3> got;
    for (size_t i = 0; i < c.slots.size(); ++i)
        got.push_back(castleManager::formationSlot(static_cast<int>(i), {0, 5, 10}, 0.25f, 1, 2, ratio, z, x));
    EXPECT_THAT(got, ElementsAreArray(c.slots));
}

// Order within a row: the centre first, then each distance on the negative side before the
// positive one. Index 3 gives x = -2, index 4 gives x = 2, and index 6 closes the row at x = 3.
const engine::Vec3 kRow0[] = {{0, 0.25f, 10}, {-1, 0.25f, 10}, {1, 0.25f, 10}, {-2, 0.25f, 10},
                              {2, 0.25f, 10}, {-3, 0.25f, 10}, {3, 0.25f, 10}};
// Indices 7 to 13 repeat the same x pattern one row back: z = 10 - 2 = 8.
const engine::Vec3 kRow1[] = {{0, 0.25f, 8}, {-1, 0.25f, 8}, {1, 0.25f, 8}, {-2, 0.25f, 8},
                              {2, 0.25f, 8}, {-3, 0.25f, 8}, {3, 0.25f, 8}};

// Index 14 is the first of the third row, 14 / 7 = 2, so z = 10 - 2 * 2 = 6.
const engine::Vec3 kRow2[] = {{0, 0.25f, 6}};

// Joins the first n entries of each given row into one list. The rows are raw pointers, so n must
// not exceed the array's length: 7 for kRow0 and kRow1, 1 for kRow2.
std::vector<engine::Vec3> slots(std::initializer_list<std::pair<const engine::Vec3*, size_t>> parts) {
    std::vector<engine::Vec3> out;
    for (auto [p, n] : parts) out.insert(out.end(), p, p + n);
    return out;
}

// The counts sit on the edges of the rule: a lone centre slot, a row exactly full, the first slot
// of a second row, and the first slot of a third.
INSTANTIATE_TEST_SUITE_P(Table, Formation,
                         ::testing::Values(FormationCase{"one", slots({{kRow0, 1}})},
                                           FormationCase{"seven", slots({{kRow0, 7}})},
                                           FormationCase{"eight", slots({{kRow0, 7}, {kRow1, 1}})},
                                           FormationCase{"fifteen", slots({{kRow0, 7}, {kRow1, 7}, {kRow2, 1}})}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the castle, the carrier and the triggers in a run scene ---

class Arrival : public SiegeFixture {
public:
    moveBattle* mover = nullptr;
    engine::GameObject* formationAnchor = nullptr;
    engine::GameObject* cameraBattle = nullptr;

    void SetUp() override {
        SiegeFixture::SetUp();
        // The carrier's second child marks the crowd's battle line.
        formationAnchor = w().createObject("anchor", &carrier->transform());
        // A local position under the carrier, so crowd slots are measured in the carrier's space
        // and travel along with it.
        formationAnchor->transform().setLocalPosition({0, 0, 1});
        cameraBattle = w().createObject("cameraBattle", &carrier->transform());
        cameraBattle->transform().setLocalPosition({0, 6, -4});
        mover = carrier->gameObject().addComponent<moveBattle>();
        mover->parentAlly = crowd;
        mover->targetCameraFollow = target;
        mover->poscameraBattle = cameraBattle;
        // The crowd's spacing (1 and 2) differs from the castle's (2 and 3), so a slot computed
        // with the wrong side's distances would show up in the expected positions.
        mover->distanceX = 1;
        mover->distanceZ = 2;
        castle->allyAnchor = w().createObject("allyAnchor", &castle->transform());
        // Set in world space and off to the side, so that the approach has to move along x as well
        // as z.
        castle->allyAnchor->transform().setPosition({4, 0, 10});
        castle->enemyAnchor = w().createObject("enemyAnchor", &castle->transform());
        castle->enemyAnchor->transform().setPosition({0, 0, 30});
        castle->distanceX = 2;
        castle->distanceZ = 3;
        // The carry lasts two seconds and the formation walk half a second. The waits in the tests
        // below (2.2 s and 0.6 s) are these times plus a small margin.
        run->timeBattle = 2;
        run->timeSetUpBattle = 0.5f;
        frames(1);
    }

    // Builds the level table on an inactive object and activates it only once the rows and prefabs
    // are filled in, so nothing that runs on activation meets a half-built table.
    infoEnemyCastle* table(std::vector<dataEnemyCastle> rows) {
        auto* o = inactive("table");
        auto* t = o->addComponent<infoEnemyCastle>();
        t->data = std::move(rows);
        t->prbEnemyCastle = {"Prefabs/Bosses/EnemyCastle"};
        t->prbBossBazoka = {"Prefabs/Bosses/BossBazoka"};
        t->prbBossGatling = {"Prefabs/Bosses/BossGatling"};
        t->prbBossBoom = {"Prefabs/Bosses/BossBoom"};
        t->prbBossWitch = {"Prefabs/Bosses/BossWitch"};
        t->prbBossArcher = {"Prefabs/Bosses/BossArcher"};
        o->setActive(true);
        return t;
    }
    // A second castle in the level, built from the table (the fixture's is empty).
    castleManager* spawnedCastle(int levelLoad) {
        // Levels count from 1 while rows count from 0: level 1 takes the first row and level 3 the
        // third. The level is set before the castle is activated, because the castle picks its row
        // while coming up.
        eventLoadLevel::levelLoad = levelLoad;
        auto* o = inactive("spawned", levelRoot);
        auto* c = o->addComponent<castleManager>();
        c->posSpawn = w().createObject("spawnedSpawn", &o->transform());
        c->posSpawn->transform().setPosition({0, 0, 40});
        o->setActive(true);
        frames(1);
        return c;
    }
    // World x of the spawned children in child order. The spawn point has x = 0, so the values
    // read directly as sideways offsets.
    std::vector<float> spawnedX(castleManager* c) {
        std::vector<float> out;
        for (auto& ch : c->posSpawn->transform().children()) out.push_back(ch->transform().position().x);
        return out;
    }
    // The player's own capsule, used as the collider of a crowd member when a test calls a trigger
    // by hand.
    engine::CapsuleCollider& body() { return *player->capsule; }
};

TEST_F(Arrival, ADefenderRowSpawnsItsCountAlternatingAroundTheSpawnPoint) {
    table({{3, typeBoss::Enemy}});
    castleManager* c = spawnedCastle(1);
    // The third defender is back at -2: sides alternate with the index, negative side first.
    EXPECT_THAT(spawnedX(c), ElementsAre(-2.0f, 2.0f, -2.0f));
    for (auto& ch : c->posSpawn->transform().children()) EXPECT_NE(ch->getComponent<enemyCastle>(), nullptr);
    EXPECT_EQ(run->typeBoss, typeBoss::Enemy);
}

TEST_F(Arrival, ABossRowSpawnsThatKindsTemplateAndSetsTheLevelsBoss) {
    struct Case {
        typeBoss kind;
        const char* name;
    };
    // An ordinary row comes first so that the boss rows sit at levels 2 and 3; a castle that
    // ignored the level would spawn a plain defender and fail.
    table({{1, typeBoss::Enemy}, {1, typeBoss::Gatling}, {1, typeBoss::Archer}});
    for (const Case& k : {Case{typeBoss::Gatling, "BossGatling"}, Case{typeBoss::Archer, "BossArcher"}}) {
        SCOPED_TRACE(k.name);
        // Each round adds another castle to the same level. The checks look only under the
        // returned castle's own spawn point, so the first round's boss does not count in the
        // second.
        castleManager* c = spawnedCastle(k.kind == typeBoss::Gatling ? 2 : 3);
        // Must hold before child(0) is read below.
        ASSERT_EQ(c->posSpawn->transform().childCount(), 1u);
        EXPECT_EQ(c->posSpawn->transform().child(0)->gameObject().name(), k.name);
        EXPECT_NE(c->posSpawn->transform().child(0)->gameObject().getComponent<bossManager>(), nullptr);
        EXPECT_EQ(run->typeBoss, k.kind);
    }
}

TEST_F(Arrival, ATemplateBeyondTheTableTakesTheLastRowAndSaysSo) {
    // The two rows differ in count, so four children can only come from the last row.
    table({{2, typeBoss::Enemy}, {4, typeBoss::Enemy}});
    engine::Log::clear();
    castleManager* c = spawnedCastle(9);
    EXPECT_EQ(c->posSpawn->transform().childCount(), 4u);
    // The message numbers rows from 1, so the last of two rows is "row 2".
    EXPECT_THAT(engine::Log::lines(), ::testing::Contains(HasSubstr("no row for template 9, using row 2")));
}

TEST_F(Arrival, TheApproachCarriesTheCrowdInAStraightLineOverTheBattleTime) {
    engine::Routine carry = mover->moveToCastle({4, 0, 10});
    mover->startCoroutine(std::move(carry));
    frames(1);
    EXPECT_TRUE(run->isBattle) << "set at the first step";
    // Starts at one frame because the first step has already run above. The loop then adds a
    // sixtieth of a second for each frame and stops about half way through the two seconds.
    double t = 1.0 / 60;
    bool onTheLine = true;
    while (t < 0.99) {
        frames(1);
        t += 1.0 / 60;
        const engine::Vec3 p = carrier->transform().position();
        // The line runs from the origin to (4, 0, 10), where x / 4 = z / 10. Cross-multiplied, x *
        // 10 - z * 4 must stay 0: half way, at (2, 0, 5), it is 20 - 20. This form needs no
        // division at the start, where both are 0.
        onTheLine = onTheLine && std::abs(p.x * 10 - p.z * 4) < 1e-3f;
    }
    EXPECT_TRUE(onTheLine) << "every step lies on the line from the start to the end";
    EXPECT_NEAR(carrier->transform().position().z, 5.0f, 0.1f) << "half way after half the time";
    // About 0.99 s have passed, so this goes beyond the end of the two-second carry.
    seconds(1.2);
    EXPECT_LT(glm::distance(carrier->transform().position(), engine::Vec3(4, 0, 10)), 0.5f);
    // percent is the elapsed time over timeBattle, which is 2 here.
    EXPECT_FLOAT_EQ(mover->percent, mover->timer / 2.0f);
}

TEST_F(Arrival, TheApproachTriggerHandsACrowdMemberToTheMoverOnce) {
    auto* o = w().createObject("approach", &levelRoot->transform());
    o->transform().setPosition({0, 0, 50}); // away from the crowd: contacts come by hand
    auto* box = o->addComponent<engine::BoxCollider>();
    box->isTrigger = true;
    auto* trigger = o->addComponent<startBattle>();
    trigger->isBattleFirst = true;
    // The same collider shape as the player's but outside the crowd, so the shape alone must not
    // start the approach.
    auto* stranger = w().createObject("stranger")->addComponent<engine::CapsuleCollider>();
    trigger->onTriggerEnter(*stranger);
    // One frame is enough to expose a wrong start, since the carry sets isBattle at its first
    // step.
    frames(1);
    EXPECT_FALSE(run->isBattle) << "only a crowd member starts the approach";
    trigger->onTriggerEnter(body());
    // Turning the box off at the first accepted contact is what makes the hand-over happen once:
    // the rest of the crowd walks through without starting a second carry.
    EXPECT_FALSE(box->enabled());
    seconds(2.2);
    EXPECT_TRUE(run->isBattle);
    EXPECT_LT(glm::distance(carrier->transform().position(), engine::Vec3(4, 0, 10)), 0.5f)
        << "to the castle's ally anchor";
}

TEST_F(Arrival, TheBattleTriggerLinesBothSidesUpAndStartsTheBattle) {
    // Eight is one more than a full row, so the last member has to open the second row.
    crowdOf(8);
    defendersOf(2);
    auto* o = w().createObject("battleTrigger", &levelRoot->transform());
    // isBattleFirst is left unset, which makes this the trigger that starts the battle and not the
    // one that starts the approach.
    auto* trigger = o->addComponent<startBattle>();
    // Read and dropped, so that the next read holds only what the trigger plays.
    sounds();
    trigger->onTriggerEnter(body());
    EXPECT_FALSE(o->activeSelf()) << "hidden";
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audioClipStartBattleCastle/play"));
    // The battle is scheduled and not yet running: the formation walk comes first.
    EXPECT_TRUE(battle->isInvoking("waitBattleAllyWithEnemy"));
    EXPECT_EQ(target->transform().localPosition(), engine::Vec3(0, 6, -4)) << "the battle camera";
    seconds(0.6);
    // Crowd members at their local slots around the formation anchor (0, 0, 1).
    std::vector<engine::Vec3> got;
    for (auto& m : crowd->transform().children()) got.push_back(m->transform().localPosition());
    // Spacing 1 and 2 around (0, 0, 1): the first seven share z = 1, and the eighth is centred one
    // row back at z = 1 - 2 = -1.
    EXPECT_THAT(got, ElementsAre(engine::Vec3(0, 0, 1), engine::Vec3(-1, 0, 1), engine::Vec3(1, 0, 1),
                                 engine::Vec3(-2, 0, 1), engine::Vec3(2, 0, 1), engine::Vec3(-3, 0, 1),
                                 engine::Vec3(3, 0, 1), engine::Vec3(0, 0, -1)));
    // Defenders made active and at their world slots around the enemy anchor.
    for (auto& d : spawn->transform().children()) EXPECT_TRUE(d->activeSelf());
}

TEST_F(Arrival, ABonusLevelsApproachUsesTheChestsAnchor) {
    // With the castle gone, its anchor at (4, 0, 10) is no longer there to aim for. The frame that
    // follows lets the destruction finish before the chest appears.
    w().destroy(&castle->gameObject());
    frames(1);
    auto* chest = inactive("chest", levelRoot);
    auto* gold = chest->addComponent<eventHomVang>();
    gold->allyAnchor = w().createObject("chestAnchor", &chest->transform());
    gold->allyAnchor->transform().setPosition({0, 0, 6});
    chest->setActive(true);
    frames(1);
    auto* o = w().createObject("approach", &levelRoot->transform());
    auto* trigger = o->addComponent<startBattle>();
    trigger->isBattleFirst = true;
    trigger->onTriggerEnter(body());
    seconds(2.2);
    EXPECT_LT(glm::distance(carrier->transform().position(), engine::Vec3(0, 0, 6)), 0.5f);
}

// --- content rules ---

TEST(CastleTable, ACountBelowOneIsRefused) {
    // The rule lookup below needs the component types to be registered.
    fixture::registerOnce();
    const auto* type = engine::ComponentRegistry::instance().find("infoEnemyCastle");
    ASSERT_NE(type, nullptr);
    // Lives on the stack without a world or an object; the rules are run on it directly.
    infoEnemyCastle t;
    t.data = {{3, typeBoss::Enemy}, {0, typeBoss::Enemy}, {-2, typeBoss::Bazoka}};
    // Every prefab gets a name, so that a rule about empty prefabs adds no failures and only the
    // counts are left to complain about.
    for (auto* p : {&t.prbEnemyCastle, &t.prbBossBazoka, &t.prbBossGatling, &t.prbBossBoom, &t.prbBossWitch,
                    &t.prbBossArcher})
        p->name = "Prefabs/X";
    engine::RuleReport report;
    for (auto& rule : type->rules) rule(type->self(&t), report);
    std::vector<std::string> fields;
    for (auto& f : report.failures()) fields.push_back(f.field);
    // The path holds the row's zero-based index. Row 0 with a count of 3 passes, while 0 and -2
    // are refused, so the smallest count allowed is 1.
    EXPECT_THAT(fields, ElementsAre("data/1/countEnemy", "data/2/countEnemy"));
}

TEST(CastleTable, ValidationWantsARowForEveryNormalTemplate) {
    namespace fs = std::filesystem;
    fixture::registerOnce();
    const fs::path dir = fs::temp_directory_path() /
                         ("br-castle-rows-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run with the same seed may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // Writes a scene whose table has the given number of rows, validates the whole folder and
    // returns the text of each problem. A second call overwrites the first scene.
    auto scene = [&](int rows) {
        std::string data;
        for (int i = 0; i < rows; ++i) data += std::string(i ? ", " : "") + R"({"countEnemy": 2, "boss": "Enemy"})";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the validator reads it.
        std::ofstream(dir / "scenes" / "SampleScene.json")
            << R"({"name": "SampleScene", "roots": [{"name": "Loader", "components": [{"type": "eventLoadLevel", "allLevel": 22, "allLevelBonus": 1, "allKey": 3}]},
                  {"name": "Table", "components": [{"type": "infoEnemyCastle", "data": [)" +
                   data + R"(]}]}]})";
        std::vector<std::string> out;
        for (auto& p : engine::ContentValidator::instance().validate(dir.string())) out.push_back(p.text());
        return out;
    };
    // One row short of allLevel = 22. The single bonus level is not part of the count.
    EXPECT_THAT(scene(21), ::testing::Contains(HasSubstr("infoEnemyCastle.data has 21 rows for 22 normal level templates")));
    // This small scene may raise other problems, so only the absence of this one is checked.
    EXPECT_THAT(scene(22), ::testing::Not(::testing::Contains(HasSubstr("normal level templates"))));
    fs::remove_all(dir);
}

} // namespace
