// The contact-step scene of bench_physics (1,000 moving capsules against
// 2,000 static boxes) through a widely used physics library, for comparison
// in the same run: a collision world with contact points read from its
// manifolds (exact), and its broadphase pair cache with a box test alone
// (inexact). Linked into bench_physics where that library is installed.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "bench/ContactStepScene.h"
#include "engine/core/Random.h"

namespace {

using contactStepScene::kStep;
using contactStepScene::kTrack;

struct PeerLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<bt32BitAxisSweep3> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> movers;

    // The same random draws, in the same order, as bench_physics's level.
    PeerLevel() {
        broadphase = std::make_unique<bt32BitAxisSweep3>(btVector3(-20, -10, -10), btVector3(20, 10, kTrack + 10), 4000);
        world = std::make_unique<btCollisionWorld>(&dispatcher, broadphase.get(), &config);
        world->setForceUpdateAllAabbs(false); // static boxes keep their bounds
        engine::Random rnd(42);
        for (int i = 0; i < 2000; ++i) {
            const float x = rnd.range(-5.0f, 5.0f), z = rnd.range(0.0f, kTrack);
            const float yaw = rnd.range(0.0f, 90.0f);
            const float sx = rnd.range(0.5f, 2.0f), sz = rnd.range(0.5f, 1.5f);
            auto shape = std::make_unique<btBoxShape>(btVector3(sx * 0.5f, 0.5f, sz * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(x, 0.5f, z));
            t.setRotation(btQuaternion(btVector3(0, 1, 0), yaw * SIMD_PI / 180.0f));
            o->setWorldTransform(t);
            o->setCollisionShape(shape.get());
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(o));
        }
        // Capsules of radius 0.3 and height 1.8 end to end: 1.2 between the centres of the caps.
        shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
        btCollisionShape* capsule = shapes.back().get();
        for (int i = 0; i < 1000; ++i) {
            const float z = rnd.range(0.0f, kTrack);
            const float x = rnd.range(-4.5f, 4.5f);
            auto o = std::make_unique<btCollisionObject>();
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(x, 0.9f, z));
            o->setWorldTransform(t);
            o->setCollisionShape(capsule);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world->addCollisionObject(o.get());
            movers.push_back(o.get());
            objects.push_back(std::move(o));
        }
    }

    void move() {
        for (btCollisionObject* o : movers) {
            btTransform& t = o->getWorldTransform();
            btVector3 p = t.getOrigin();
            p.setZ(p.z() + kStep);
            if (p.z() > kTrack) p.setZ(p.z() - kTrack);
            t.setOrigin(p);
        }
    }

    // Pairs whose manifold holds at least one contact point.
    size_t exactStep() {
        move();
        world->performDiscreteCollisionDetection();
        size_t overlaps = 0;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) overlaps += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0;
        return overlaps;
    }

    // Pairs from the broadphase whose bounding boxes meet: no shape test.
    size_t broadphaseStep() {
        move();
        world->updateAabbs();
        broadphase->calculateOverlappingPairs(&dispatcher);
        btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
        const int n = cache->getNumOverlappingPairs();
        btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
        size_t overlaps = 0;
        for (int i = 0; i < n; ++i) {
            const btBroadphaseProxy* a = pairs[i].m_pProxy0;
            const btBroadphaseProxy* b = pairs[i].m_pProxy1;
            overlaps += TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax);
        }
        return overlaps;
    }
};

template <size_t (PeerLevel::*Step)()>
void runPeer(benchmark::State& state) {
    PeerLevel level;
    for (int i = 0; i < 100; ++i) (level.*Step)();
    size_t overlaps = 0;
    for (auto _ : state) overlaps += (level.*Step)();
    state.counters["overlaps"] = benchmark::Counter(static_cast<double>(overlaps) / static_cast<double>(state.iterations()));
}

void BM_ContactStepBullet(benchmark::State& state) { runPeer<&PeerLevel::exactStep>(state); }
void BM_ContactStepBulletBroadphase(benchmark::State& state) { runPeer<&PeerLevel::broadphaseStep>(state); }

} // namespace

BENCHMARK(BM_ContactStepBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContactStepBulletBroadphase)->Unit(benchmark::kMicrosecond);
