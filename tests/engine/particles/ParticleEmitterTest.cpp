/*
 * Runs particle emitters in a bare world at 60 steps a second and checks emission, ageing, motion,
 * activation, the particle cap, loading from content and repeatability. The fixture's helper
 * configures an emitter while its object is inactive and then shows it, so a burst is already
 * there when the helper returns. Tests then advance time by whole frames and read the live
 * particles. The frame counts are chosen against the lifetimes, so changing either means working
 * out the other again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::GameObject;
using engine::ParticleEmitter;
using engine::Vec3;

class ParticleTest : public ::testing::Test {
protected:
    engine::World world;

    // Configured while inactive, then shown: playOnAwake sees the settings.
    ParticleEmitter* emitter(const std::function<void(ParticleEmitter&)>& setup, Vec3 at = Vec3(0)) {
        GameObject* o = world.createObject("fx");
        // Placed before it is shown, since the burst is born during activation and takes the
        // emitter's position at that moment.
        o->transform().setPosition(at);
        o->setActive(false);
        auto* e = o->addComponent<ParticleEmitter>();
        setup(*e);
        o->setActive(true);
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0 / 60.0);
    }
};

TEST_F(ParticleTest, ABurstEmitsItsCountAtOnceAndEndsWhenTheLastParticleDies) {
    auto* e = emitter([](ParticleEmitter& p) {
        p.count = 25;
        p.lifetime = 0.5f;
    });
    EXPECT_EQ(e->particleCount(), 25u);
    EXPECT_TRUE(e->isPlaying());
    frames(29); // 0.483 s
    EXPECT_EQ(e->particleCount(), 25u);
    EXPECT_TRUE(e->isPlaying());
    // 31 frames make 0.517 s, past the 0.5 s lifetime. The checks stand on either side of frame
    // 30, where rounding could decide whether the particles still live.
    frames(2);
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_FALSE(e->isPlaying());
    e->play();
    EXPECT_EQ(e->particleCount(), 25u) << "played again on demand";
}

TEST_F(ParticleTest, ALoopingEmitterEmitsItsRateUntilStopped) {
    auto* e = emitter([](ParticleEmitter& p) {
        p.looping = true;
        p.count = 12; // per second
        // Longer than the 2.5 s this test runs, so no particle dies of age and the count shows
        // emission alone: 12 after one second, 6 more after the next half.
        p.lifetime = 10;
    });
    EXPECT_EQ(e->particleCount(), 0u);
    frames(60);
    EXPECT_EQ(e->particleCount(), 12u);
    frames(30);
    EXPECT_EQ(e->particleCount(), 18u);
    e->stop();
    EXPECT_FALSE(e->isPlaying());
    frames(60);
    EXPECT_EQ(e->particleCount(), 18u) << "stopping ends emission, not the live particles";
    EXPECT_TRUE(e->isAlive());
    e->clear();
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_TRUE(e->particles().empty());
}

TEST_F(ParticleTest, ALoopingEmitterHoldsASteadyCountOfRateTimesLifetime) {
    auto* e = emitter([](ParticleEmitter& p) {
        p.looping = true;
        p.count = 30;
        p.lifetime = 0.5f;
    });
    // Two seconds is well past the first deaths at 0.5 s, so births and deaths balance at 30 x 0.5
    // = 15. The tolerance of one covers where a birth or death falls within a frame.
    frames(120);
    EXPECT_NEAR(static_cast<double>(e->particleCount()), 15.0, 1.0);
}

// Halfway through its life, whatever the lifetime: a fade over one second
// instead of the lifetime shows only with a lifetime other than 1.
TEST_F(ParticleTest, SizeAndColourFollowTheLifeAndGravityPulls) {
    for (const float lifetime : {1.0f, 2.5f, 0.4f}) {
        SCOPED_TRACE(lifetime);
        auto* e = emitter([&](ParticleEmitter& p) {
            p.count = 1;
            p.lifetime = lifetime;
            p.speed = 0;
            p.gravity = 10;
            p.startSize = 2;
            p.endSize = 0;
            p.startColor = {1, 0, 0, 1};
            p.endColor = {0, 0, 1, 0};
        }, {3, 5, 7});
        ASSERT_EQ(e->particles().size(), 1u);
        EXPECT_EQ(e->particles()[0].position, Vec3(3, 5, 7));
        // Half the lifetime at 60 frames a second is lifetime x 30 frames: 30, 75 and 12 frames
        // for the three cases. Size then stands at 1, midway from 2 to 0.
        frames(static_cast<int>(std::lround(lifetime * 30)));
        const engine::Particle& p = e->particles()[0];
        EXPECT_NEAR(p.size, 1.0f, 1e-3f);
        EXPECT_NEAR(p.color.r, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.b, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
        EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
        const float t = lifetime / 2; // about g t^2 / 2 down
        // Moving frame by frame strays a little from the exact fall, and more so with time, so the
        // lower bound loosens with t. For a lifetime of 1, t is 0.5, the exact height is 3.75 and
        // the range is 3.45 to 3.85.
        EXPECT_LT(p.position.y, 5.0f - 0.5f * 10 * t * t + 0.1f);
        EXPECT_GT(p.position.y, 5.0f - 0.5f * 10 * t * t - 0.2f - t * 0.2f);
        e->gameObject().setActive(false);
    }
}

TEST_F(ParticleTest, ParticlesLeaveInsideTheConeAroundTheEmittersUp) {
    auto* e = emitter([](ParticleEmitter& p) {
        p.count = 200;
        p.speed = 1;
        p.spread = 20;
        p.lifetime = 2;
    });
    e->transform().setEulerAngles({0, 0, -90}); // up now points along +x
    // The first burst left along the old up direction when the helper showed the object, so it is
    // thrown away and a new one fired after the turn.
    e->clear();
    e->play();
    // One frame moves the particles off the origin, where normalize would have no direction to
    // work with. From there a particle's position is also its direction of travel.
    frames(1);
    const float minCos = std::cos(20.0f * engine::kDeg2Rad) - 1e-4f;
    float widest = 1;
    for (const auto& p : e->particles()) {
        const Vec3 d = glm::normalize(p.position);
        EXPECT_GE(d.x, minCos);
        // d.x is the cosine of the angle to the axis, so the smallest value belongs to the widest
        // particle. With 200 particles, one is expected beyond 10 degrees.
        widest = std::min(widest, d.x);
    }
    EXPECT_LT(widest, std::cos(10.0f * engine::kDeg2Rad)) << "the cone is filled, not just its axis";
}

TEST_F(ParticleTest, PlaysAtEveryActivationAndAnInactiveEmitterShowsNothing) {
    auto* e = emitter([](ParticleEmitter& p) { p.count = 5; });
    EXPECT_EQ(e->particleCount(), 5u);
    e->gameObject().setActive(false); // back to the pool
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_FALSE(e->isPlaying());
    // Playing while inactive must leave nothing behind: after activation the count is 5, not 10.
    e->play();
    EXPECT_EQ(e->particleCount(), 0u);
    e->gameObject().setActive(true);
    EXPECT_EQ(e->particleCount(), 5u);

    auto* quiet = emitter([](ParticleEmitter& p) {
        p.count = 5;
        p.playOnAwake = false;
    });
    EXPECT_EQ(quiet->particleCount(), 0u);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(ParticleTest, MaxParticlesCapsEveryEmission) {
    auto* e = emitter([](ParticleEmitter& p) {
        p.count = 50;
        p.maxParticles = 20;
    });
    EXPECT_EQ(e->particleCount(), 20u);
    // The emitter is already full at 20, so a direct emit adds nothing either.
    e->emit(10);
    EXPECT_EQ(e->particleCount(), 20u);
}

TEST_F(ParticleTest, AnEffectFromContentBurstsWhenItsObjectIsShown) {
    // The template names its component by a type string, so the type has to be registered before
    // the text is parsed and instantiated.
    engine::registerParticleComponents(engine::ComponentRegistry::instance());
    auto& content = world.system<engine::Content>();
    auto tmpl = content.parseText(R"({"name": "Blood", "active": false, "components": [
        {"type": "ParticleEmitter", "count": 12, "lifetime": 0.15, "spread": 80,
         "startColor": "#ff0000", "endColor": [0.5, 0, 0, 0], "startSize": 0.3}]})",
                                  "blood");
    ASSERT_TRUE(tmpl);
    GameObject* blood = content.instantiate(*tmpl);
    ASSERT_NE(blood, nullptr);
    auto* e = blood->getComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->particleCount(), 0u) << "pooled inactive: nothing shows";
    blood->setActive(true);
    ASSERT_EQ(e->particleCount(), 12u);
    // No frame has run since the burst, so the particles still have their start colour and size.
    EXPECT_EQ(e->particles()[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(e->particles()[0].size, 0.3f);
    // 10 frames are 0.167 s, just over the 0.15 s lifetime.
    frames(10);
    EXPECT_FALSE(e->isPlaying());
}

std::vector<engine::Particle> runWithSeed(uint64_t seed) {
    engine::World world;
    // Seeded before the emitter is shown, so that the seed governs the whole run. A separate world
    // per run keeps other draws from shifting the sequence.
    world.random().setSeed(seed);
    GameObject* o = world.createObject("fx");
    o->setActive(false);
    auto* e = o->addComponent<ParticleEmitter>();
    e->looping = true;
    e->count = 40;
    e->spread = 60;
    e->radius = 0.5f;
    e->gravity = 3;
    o->setActive(true);
    for (int i = 0; i < 45; ++i) world.step(1.0 / 60.0);
    auto live = e->particles();
    // Copied out because the world, and the emitter holding the particles, end with this function.
    return {live.begin(), live.end()};
}

bool samePositions(const std::vector<engine::Particle>& a, const std::vector<engine::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position) return false;
    return true;
}

TEST(ParticleDeterminism, TheSameSeedGivesTheSameParticles) {
    const auto first = runWithSeed(7);
    // Two empty runs would also compare equal, so the check below means something only if
    // particles exist.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(samePositions(first, runWithSeed(7)));
    EXPECT_FALSE(samePositions(first, runWithSeed(8)));
}

} // namespace
