/*
 * Exercises poolManager as a stock of reusable objects: rows are filled up front, getPoolObject
 * takes from the stock and coolObject puts back. The fixture builds a pool with one filled row and
 * one empty one, and the tests compare the stock size and object identity after each exchange.
 * Objects are inactive both in stock and when handed out, so activating them is left to the
 * caller. The last tests cover the static instance, both with a duplicate and with no pool in the
 * scene.
 */
#include "game/PoolFixture.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class Pool : public RunFixture {
public:
    poolManager* pool = nullptr;
    void SetUp() override {
        RunFixture::SetUp();
        pool = buildPool(w(), {{PoolObjectType::Blood, 2, "Prefabs/Blood"}, {PoolObjectType::Clouds_FX, 0, "Prefabs/Smoke"}});
    }
    // Returns the live stock by reference, so sizes read through it follow each take and return.
    // The kind must have a row, since the lookup result is dereferenced unchecked.
    std::vector<engine::Ref<engine::GameObject>>& stock(PoolObjectType t) { return pool->getPoolByType(t)->pool; }
};

TEST_F(Pool, FillsEachRowUnderItsContainerInactive) {
    ASSERT_EQ(stock(PoolObjectType::Blood).size(), 2u);
    engine::GameObject* box = pool->listOfPool[0].contaier.get();
    EXPECT_EQ(box->transform().childCount(), 2u);
    for (auto& ob : stock(PoolObjectType::Blood)) {
        EXPECT_FALSE(ob->activeSelf());
        EXPECT_EQ(ob->transform().parent(), &box->transform());
    }
    EXPECT_TRUE(stock(PoolObjectType::Clouds_FX).empty()) << "amount 0 makes no copies";
    EXPECT_EQ(poolManager::Instance(), pool);
}

TEST_F(Pool, GrowsByOneCopyPerRequestWhileEmptyAndKeepsWhatComesBack) {
    auto* a = pool->getPoolObject(PoolObjectType::Blood);
    auto* b = pool->getPoolObject(PoolObjectType::Blood);
    // The row stocks two, so this third request finds it empty and has to make a copy.
    auto* c = pool->getPoolObject(PoolObjectType::Blood);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(c->activeSelf()) << "a new copy is handed out inactive too";
    EXPECT_EQ(c->transform().parent(), &pool->listOfPool[0].contaier->transform());
    EXPECT_TRUE(stock(PoolObjectType::Blood).empty());
    // The extra copy is kept as well, so the stock ends at 3 rather than shrinking back to the
    // configured 2.
    for (auto* ob : {a, b, c}) pool->coolObject(ob, PoolObjectType::Blood);
    EXPECT_EQ(stock(PoolObjectType::Blood).size(), 3u);
}

TEST_F(Pool, HandsOutLastInFirstOut) {
    auto* a = pool->getPoolObject(PoolObjectType::Blood);
    auto* b = pool->getPoolObject(PoolObjectType::Blood);
    pool->coolObject(b, PoolObjectType::Blood);
    pool->coolObject(a, PoolObjectType::Blood);
    // The stock was empty before b and then a came back, so the order seen here comes from the
    // returns alone.
    EXPECT_EQ(pool->getPoolObject(PoolObjectType::Blood), a);
    EXPECT_EQ(pool->getPoolObject(PoolObjectType::Blood), b);
}

TEST_F(Pool, AnObjectGivenBackTwiceIsStockedOnceAndDeactivated) {
    auto* a = pool->getPoolObject(PoolObjectType::Blood);
    a->setActive(true);
    pool->coolObject(a, PoolObjectType::Blood);
    EXPECT_FALSE(a->activeSelf());
    pool->coolObject(a, PoolObjectType::Blood);
    // One of the two stayed in stock and a came back once, making 2; a doubled entry would make it
    // 3.
    EXPECT_EQ(stock(PoolObjectType::Blood).size(), 2u);
    EXPECT_EQ(pool->getPoolObject(PoolObjectType::Blood), a);
    EXPECT_NE(pool->getPoolObject(PoolObjectType::Blood), a) << "the second entry would hand it out twice";
}

TEST_F(Pool, AKindWithoutARowHandsOutNothingAndIsReportedOncePerKind) {
    engine::Log::clear();
    EXPECT_EQ(pool->getPoolObject(PoolObjectType::BulletWitch), nullptr);
    EXPECT_EQ(pool->getPoolObject(PoolObjectType::BulletWitch), nullptr);
    auto* stray = w().createObject("stray");
    // A return of an unknown kind still deactivates the object, so it doesn't linger in the scene,
    // and is reported like a request.
    pool->coolObject(stray, PoolObjectType::BulletArcher);
    EXPECT_FALSE(stray->activeSelf());
    const auto lines = engine::Log::lines();
    int witch = 0, archer = 0;
    for (auto& l : lines) {
        // The comparison adds 0 or 1, so each counter ends as the number of lines naming that
        // kind.
        witch += l.find("BulletWitch") != std::string::npos;
        archer += l.find("BulletArcher") != std::string::npos;
    }
    EXPECT_EQ(witch, 1);
    EXPECT_EQ(archer, 1);
}

TEST_F(Pool, ASecondServiceDestroysItselfAndFillsNothing) {
    auto* second = buildPool(w(), {{PoolObjectType::Blood, 3, "Prefabs/Blood"}}, "pool2");
    // A Ref tests false once its object is destroyed, which a raw pointer could not show after the
    // frame below.
    engine::Ref<engine::GameObject> secondObject = &second->gameObject();
    EXPECT_EQ(second->listOfPool[0].contaier->transform().childCount(), 0u) << "a duplicate makes no copies";
    frames(1);
    EXPECT_FALSE(secondObject) << "the duplicate removed its object";
    EXPECT_EQ(poolManager::Instance(), pool);
    EXPECT_EQ(stock(PoolObjectType::Blood).size(), 2u);
}

TEST(PoolInstance, IsFoundInTheSceneOrMadeWhenNoneExists) {
    fixture::registerOnce();
    // The instance is static and outlives a world, so it is cleared before this test creates its
    // own.
    fixture::resetGameStatics();
    engine::World world;
    auto* made = poolManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "poolManager");
    EXPECT_EQ(poolManager::Instance(), made);
    fixture::resetGameStatics(); // forgets it: the next call finds the same one in the scene
    EXPECT_EQ(poolManager::Instance(), made);
}

} // namespace
