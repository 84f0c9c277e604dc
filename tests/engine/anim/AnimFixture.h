/*
 * Drives a world in fixed time steps and checks what its animators did to parts and to event
 * receivers. A test puts an Animator on an object through animated(), sets parameters and then
 * calls run(), since nothing advances unless the world is stepped. ShotCounter stands at the
 * receiving end: animation events name its two ops as text, and it records what arrives.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/World.h"

// Counts the shots an animation event fires, and the argument of the last.
struct ShotCounter : engine::Component {
    int shots = 0;
    int lastHand = 0;
    std::vector<double> times;
    void shooting() {
        ++shots;
        times.push_back(world().time());
    }
    void shootingHand(int hand) {
        ++shots;
        lastHand = hand;
    }
    static void describe(engine::TypeBuilder<ShotCounter>& t) {
        t.op("shooting", &ShotCounter::shooting).op("shootingHand", &ShotCounter::shootingHand);
    }
};

inline void expectVec3(const engine::Vec3& got, const engine::Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The animator never moves its own object.
inline void expectNoMove(engine::GameObject* o) {
    EXPECT_NEAR(glm::length(o->transform().localPosition()), 0.0f, 1e-6f);
    EXPECT_NEAR(o->transform().localRotation().w, 1.0f, 1e-6f);
}

class AnimTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 64; // exact in binary

    // Runs once before the suite's first test, because the registry is one shared instance and not
    // part of a test's own world.
    static void SetUpTestSuite() { engine::ComponentRegistry::instance().add<ShotCounter>("ShotCounter"); }

    static std::shared_ptr<const engine::AnimatorController> controllerFrom(const std::string& json,
                                                                            const std::string& source = "Test.json") {
        return engine::AnimatorController::fromText(json, source);
    }
    engine::Animator* animated(engine::GameObject* o, const std::string& json) {
        auto* a = o->addComponent<engine::Animator>();
        a->setController(controllerFrom(json));
        return a;
    }
    // Rounds to whole frames: 0.25 s is 16 steps, while 0.1 s would be 6.4 and so runs 6 steps, or
    // 0.09375 s.
    void run(double seconds) {
        const int n = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < n; ++i) world.step(kStep);
    }

    engine::World world;
};
