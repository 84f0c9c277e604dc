// The world as a whole: which world is current, subsystems and their phases,
// time scale.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Subsystem.h"

using namespace engine;
using coretest::Events;

namespace {

class Worlds : public coretest::WorldFixture {};

TEST_F(Worlds, CurrentIsTheNewestLiveWorld) {
    World* base = World::current();
    EXPECT_EQ(base, world.get());
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    EXPECT_EQ(World::current(), b.get());
    // Removing a world that is not the newest must leave the current one alone. Once b goes too,
    // the answer has to skip the dead a and fall back to base.
    a.reset(); // out of order
    EXPECT_EQ(World::current(), b.get());
    b.reset();
    EXPECT_EQ(World::current(), base);
}

// A Probe is constructed with nothing but its world, so it reaches the event list through this
// pointer. A test must set it before the first hook runs, as log does not check for null.
Events* g_systemEvents = nullptr;

// The order is a template argument so that each value makes a type of its own. Systems are looked
// up by type, and one world can then hold several probes.
template <int Order>
class Probe : public Subsystem {
public:
    explicit Probe(World& w) : world(&w) {}
    int order() const override { return Order; }
    void beginFrame(double) override {
        log("begin");
        if (spawn) spawn(*world);
    }
    void afterFixedStep(double) override { log("fixed"); }
    void animate(double) override { log("animate"); }
    void endFrame() override { log("end"); }
    void sceneUnloaded() override { log("unloaded"); }
    std::function<void(World&)> spawn;

private:
    void log(const char* what) { g_systemEvents->push_back(std::to_string(Order) + "." + what); }
    World* world;
};

TEST_F(Worlds, SubsystemsRunByOrderInEachPhase) {
    g_systemEvents = &events;
    w().system<Probe<5>>();
    w().system<Probe<-5>>();
    EXPECT_EQ(&w().system<Probe<5>>(), w().findSystem<Probe<5>>()) << "created once";
    w().step(0.02);
    w().unloadScene();
    EXPECT_EQ(events, (Events{"-5.begin", "5.begin", "-5.fixed", "5.fixed", "-5.animate", "5.animate", "-5.end",
                              "5.end", "-5.unloaded", "5.unloaded"}));
}

TEST_F(Worlds, SubsystemCreatedInsideAHookJoinsFromTheNextPhase) {
    g_systemEvents = &events;
    // The new system sorts before the one now running. The loop over this phase must neither run 0
    // twice nor pass over 2, and -1 starts with the next phase.
    w().system<Probe<0>>().spawn = [](World& world) { world.system<Probe<-1>>(); }; // sorts in front
    w().system<Probe<2>>();
    w().system<Probe<3>>();
    frames(1);
    // A single short frame reaches no fixed step here, hence no "fixed" events.
    EXPECT_EQ(events, (Events{"0.begin", "2.begin", "3.begin", "-1.animate", "0.animate", "2.animate", "3.animate",
                              "-1.end", "0.end", "2.end", "3.end"}));
}

class Service : public Subsystem {
public:
    virtual int answer() const = 0;
};
class RealService : public Service {
public:
    int answer() const override { return 42; }
};
class FakeService : public Service {
public:
    int answer() const override { return 7; }
};

TEST_F(Worlds, ProvidedImplementationIsFoundByItsInterface) {
    EXPECT_EQ(w().findSystem<Service>(), nullptr);
    w().provide<Service>(std::make_unique<RealService>());
    EXPECT_EQ(w().findSystem<Service>()->answer(), 42);
    w().provide<Service>(std::make_unique<FakeService>()); // replaces
    EXPECT_EQ(w().findSystem<Service>()->answer(), 7);
    // Runs the hooks once after the swap, which would reach the replaced service if the world
    // still listed it.
    frames(1);
}

TEST_F(Worlds, TimeScaleSlowsGameTimeNotRealTime) {
    w().setTimeScale(0.5);
    frames(60);
    EXPECT_NEAR(w().time(), 0.5, 1e-9);
    EXPECT_NEAR(w().unscaledTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(w().deltaTime(), 1.0f / 120.0f);
    w().setTimeScale(-1);
    // A negative scale is clamped to 0, so game time can stand still but not run backwards.
    EXPECT_EQ(w().timeScale(), 0.0);
    EXPECT_EQ(w().frameCount(), 60u);
}

TEST_F(Worlds, FindsByTagAndType) {
    auto* a = object("A");
    a->setTag("Player");
    auto* b = object("B", a);
    b->setTag("Player");
    auto* hidden = object("Hidden");
    hidden->setTag("Player");
    hidden->setActive(false);
    rec(b, "b");
    EXPECT_EQ(w().findWithTag("Player"), a);
    // Both searches leave out the inactive object, although it has the tag.
    EXPECT_EQ(w().findAllWithTag("Player"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(w().findObjectOfType<coretest::Recorder>()->label(), "b");
    rec(hidden, "h");
    EXPECT_EQ(w().findObjectsOfType<coretest::Recorder>().size(), 1u);
    // Passing true counts components on inactive objects as well.
    EXPECT_EQ(w().findObjectsOfType<coretest::Recorder>(true).size(), 2u);
}

TEST_F(Worlds, FrameBoundaryRunsAfterDestruction) {
    auto* a = object("A");
    Ref<GameObject> ra = a->ref();
    // Starts as true, so the test also fails if the callback never runs.
    bool aliveAtBoundary = true;
    w().destroy(a);
    w().atFrameBoundary([&] { aliveAtBoundary = ra.alive(); });
    frames(1);
    EXPECT_FALSE(aliveAtBoundary);
}

} // namespace
