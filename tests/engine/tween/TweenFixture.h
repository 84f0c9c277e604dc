/*
 * Gives the tween tests a world of their own, with helpers that create objects, advance time in
 * fixed steps and compare vectors by component.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

// A world stepped in exact binary steps of 1/8 s unless a test says otherwise.
class TweenTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.125;

    engine::GameObject* make(const char* name, engine::Vec3 at = engine::Vec3(0)) {
        auto* o = world.createObject(name);
        o->transform().setLocalPosition(at);
        return o;
    }
    void run(double seconds, double dt = kStep) {
        // Rounds instead of truncating: 0.3 / 0.1 in double comes out just under 3, and a plain
        // cast would drop a step.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) world.step(dt);
    }
    engine::TweenSystem& tweens() { return engine::TweenSystem::of(world); }

    engine::World world;
};

inline void expectVec(const engine::Vec3& got, const engine::Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}
