#pragma once
// The run fixture with contacts: crowd members with bodies, and pieces of
// track laid ahead of them at z = 0.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/RunFixture.h"
#include "game/core/poolManager.h"

class TrackFixture : public RunFixture {
public:
    std::vector<engine::GameObject*> members;
    poolManager* pool = nullptr;
    static constexpr size_t kStock = 10;

    void SetUp() override {
        RunFixture::SetUp();
        w().system<engine::PhysicsSystem>();
        buildProfile();
        buildSound();
        buildCamera();
        buildPool();
    }

    // The scene's pool with a stock of blood splashes and smoke puffs.
    void buildPool() {
        auto* o = inactive("pool");
        pool = o->addComponent<poolManager>();
        for (PoolObjectType kind : {PoolObjectType::Blood, PoolObjectType::Clouds_FX}) {
            poolInfo row;
            row.type = kind;
            for (size_t i = 0; i < kStock; ++i) row.pool.push_back(inactive(PoolObjectTypeName(kind), o));
            pool->listOfPool.push_back(row);
        }
        o->setActive(true);
    }
    // Effects of the kind taken from the pool so far.
    size_t taken(PoolObjectType kind) { return kStock - pool->getPoolByType(kind)->pool.size(); }

    // A level whose crowd is `n` members in single file behind the start
    // line (z = -3, -5, -7, ...), each a capsule tagged "Player".
    void buildCrowd(int n) {
        buildLevel(n);
        carrier->gameObject().addComponent<engine::Rigidbody>()->isKinematic = true;
        members.clear();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* m = &crowd->transform().child(static_cast<size_t>(i))->gameObject();
            members.push_back(m);
        }
        for (size_t i = 0; i < members.size(); ++i) {
            engine::GameObject* m = members[i];
            m->setTag("Player");
            m->transform().setLocalPosition({0, 0, -3.0f - 2.0f * static_cast<float>(i)});
            // The splash goes to the first child.
            w().createObject("body", &m->transform())->transform().setLocalPosition({0, 1, 0});
            capsule(*m);
        }
    }

    static engine::CapsuleCollider* capsule(engine::GameObject& m) {
        auto* c = m.addComponent<engine::CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.9f;
        c->center = {0, 0.95f, 0};
        return c;
    }

    // A static trigger box at the origin, as a piece's collider.
    engine::GameObject* piece(const std::string& name, engine::Vec3 size = {3, 1, 1}, engine::GameObject* parent = nullptr) {
        auto* o = inactive(name, parent);
        auto* box = o->addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        box->center = {0, size.y / 2, 0};
        return o;
    }

    // The carrier walks forward at 0.25 units a frame (15 a second).
    void walk(double secondsToWalk) {
        const int n = static_cast<int>(secondsToWalk * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) {
            auto& t = carrier->transform();
            t.setPosition(t.position() + engine::Vec3(0, 0, 0.25f));
            w().step(kFrame);
        }
    }

    size_t deadCount() const { return dead->transform().childCount(); }
    int countOf(const std::vector<std::string>& heard, const std::string& what) {
        int n = 0;
        for (auto& s : heard) n += s == what;
        return n;
    }
};
