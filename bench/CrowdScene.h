#pragma once
// The run scene of level 1 with a crowd of 150 members running, leaning and
// shooting, and 60 crowd bullets kept in flight: the busiest frame a run
// reaches on the track. Built on the real application and content, headless.
// Larger crowds (and their bullets) for the scaling benchmark.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/eventShooting.h"
#include "game/combat/playerManager.h"
#include "game/core/poolManager.h"
#include "game/run/GameManager.h"

class CrowdScene {
public:
    static constexpr int kMembers = 150;
    static constexpr int kBullets = 60;
    explicit CrowdScene(int crowd = kMembers, int shots = kBullets) : members(crowd), bulletsKept(shots) {}
    const int members;
    const int bulletsKept;

    std::unique_ptr<Application> app;
    std::vector<eventShooting*> guns;
    engine::GameObject* carrier = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* bullets = nullptr; // the crowd bullets' container
    std::string error;
    int nextGun = 0;
    uint64_t frame = 0;

    bool build(bool headless) {
        const auto dir = std::filesystem::temp_directory_path() / ("br-bench-crowd-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Options o;
        o.headless = headless;
        o.dataDir = dir.string();
        o.seed = 7;
        o.clock = "2026-12-23T09:30:00";
        o.scene = "SampleScene";
        o.contentDir = BR_SOURCE_CONTENT_DIR;
        app = std::make_unique<Application>(o);
        if (!app->start(error)) return false;
        auto script = Script::parse(R"([{"wait": 0.5}, {"click": "Canvas/PanelDaily/Frame/BtnClose"},
            {"wait": 0.3}, {"pointerDown": [540, 1400]}, {"wait": 0.5}])", "bench", error);
        if (!script) return false;
        ScriptRunner runner(*app, std::move(*script));
        if (!runner.run()) {
            error = runner.error();
            return false;
        }
        engine::World& w = app->world();
        // Only the crowd on the road: nothing that would grow or thin it.
        for (const char* group : {"Allies", "EnemyWalls", "Obstacles", "Pickups"})
            if (auto* g = w.find(group)) g->setActive(false);
        GameManager* run = GameManager::instancerManager.get();
        playerManager* player = playerManager::instance.get();
        if (!run || !player) {
            error = "no run or no player";
            return false;
        }
        engine::GameObject* crowd = run->parentAllPlayer.get();
        carrier = crowd->parentObject();
        target = w.createObject("BenchTarget", &carrier->transform());
        target->transform().setLocalPosition({0, 1, 30});
        const engine::Vec3 base = carrier->transform().position();
        for (int i = 1; i < members; ++i) {
            auto* o = w.system<engine::Content>().instantiate("Prefabs/Ally", &run->gameObject().transform());
            const float x = (static_cast<float>(i % 12) - 5.5f) * 0.7f;
            const float z = -static_cast<float>(i / 12) * 0.7f;
            o->transform().setPosition(base + engine::Vec3(x, 0, z));
            o->getComponent<allyPlayer>()->onTriggerEnter(*player->capsule);
        }
        for (auto& m : crowd->transform().children())
            if (auto* gun = m->getComponentInChildren<eventShooting>()) {
                gun->posTarget = target;
                guns.push_back(gun);
            }
        bullets = poolManager::Instance()->getPoolByType(PoolObjectType::BulletPlayer)->contaier.get();
        if (static_cast<int>(guns.size()) != members) {
            error = "crowd of " + std::to_string(guns.size());
            return false;
        }
        for (int i = 0; i < 240; ++i) step(); // every stock and list at its size
        return true;
    }

    int inFlight() const {
        int n = 0;
        for (auto& b : bullets->transform().children()) n += b->activeSelf();
        return n;
    }

    // One 60 Hz frame: the finger sways left and right, the guns keep 60 shots up.
    void step() {
        engine::Input& in = app->world().system<engine::Input>();
        const float sway = (frame / 40) % 2 ? 1.0f : -1.0f;
        in.pointerMove({540.0f + sway * 200.0f, 1400.0f});
        for (int n = inFlight(); n < bulletsKept; ++n) {
            guns[static_cast<size_t>(nextGun)]->shooting();
            nextGun = (nextGun + 1) % members;
        }
        app->step(1.0 / 60.0);
        // Back to the start before the road ends, so the run never ends.
        engine::Vec3 p = carrier->transform().position();
        if (p.z > 150) carrier->transform().setPosition({p.x, p.y, 10});
        ++frame;
    }
};
