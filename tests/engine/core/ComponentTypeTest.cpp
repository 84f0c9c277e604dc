// What the world learns from a component's type: which per-frame hooks it
// has (only those are called) and which types it is (getComponent).
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"

using namespace engine;

namespace {

struct Calls {
    int start = 0, fixed = 0, update = 0, late = 0;
};

class UpdatesOnly : public Component {
public:
    explicit UpdatesOnly(Calls& c) : calls(&c) {}
    void update() override { ++calls->update; }
    Calls* calls;
};

// The hooks come from a base between it and Component.
class InheritsUpdate : public UpdatesOnly {
public:
    using UpdatesOnly::UpdatesOnly;
};

class LateAndFixed : public Component {
public:
    explicit LateAndFixed(Calls& c) : calls(&c) {}
    void fixedUpdate() override { ++calls->fixed; }
    void lateUpdate() override { ++calls->late; }
    Calls* calls;
};

// Overrides out of reach from outside still count.
class PrivateHooks : public Component {
public:
    explicit PrivateHooks(Calls& c) : calls(&c) {}
    Calls* calls;

private:
    void start() override { ++calls->start; }
    void update() override { ++calls->update; }
};

struct Interface {
    virtual ~Interface() = default;
    virtual int answer() const = 0;
};

// Component is not the first base: the cast must move the pointer.
class SecondBase : public Interface, public Component {
public:
    int answer() const override { return 42; }
};

class Plain : public Component {};

TEST(ComponentHooks, OnlyTheHooksATypeHasAreCalled) {
    struct Case {
        const char* name;
        std::function<Component*(GameObject&, Calls&)> add;
        Calls expected; // after 3 frames of 1/60 s (2 fixed steps of 0.02 s)
    };
    const Case cases[] = {
        {"update only", [](GameObject& o, Calls& c) { return o.addComponent<UpdatesOnly>(c); }, {0, 0, 3, 0}},
        {"inherited", [](GameObject& o, Calls& c) { return o.addComponent<InheritsUpdate>(c); }, {0, 0, 3, 0}},
        {"late and fixed", [](GameObject& o, Calls& c) { return o.addComponent<LateAndFixed>(c); }, {0, 2, 0, 3}},
        {"private", [](GameObject& o, Calls& c) { return o.addComponent<PrivateHooks>(c); }, {1, 0, 3, 0}},
        // Built elsewhere and handed over as a Component: every hook is assumed.
        {"through a base pointer",
         [](GameObject& o, Calls& c) { return o.addComponent(std::unique_ptr<Component>(new LateAndFixed(c))); },
         {0, 2, 0, 3}},
    };
    for (const auto& k : cases) {
        coretest::Scene s;
        Calls calls;
        k.add(*s.object("O"), calls);
        s.frames(3);
        EXPECT_EQ(calls.start, k.expected.start) << k.name;
        EXPECT_EQ(calls.fixed, k.expected.fixed) << k.name;
        EXPECT_EQ(calls.update, k.expected.update) << k.name;
        EXPECT_EQ(calls.late, k.expected.late) << k.name;
    }
}

TEST(ComponentHooks, MaskFollowsTheOverrides) {
    EXPECT_EQ(detail::hooksOf<UpdatesOnly>(), kHookUpdate);
    EXPECT_EQ(detail::hooksOf<InheritsUpdate>(), kHookUpdate);
    EXPECT_EQ(detail::hooksOf<LateAndFixed>(), kHookFixedUpdate | kHookLateUpdate);
    EXPECT_EQ(detail::hooksOf<Plain>(), 0);
}

TEST(ComponentCast, GetComponentFindsByTypeAndBase) {
    coretest::Scene s;
    Calls calls;
    auto* o = s.object("O");
    auto* plain = o->addComponent<Plain>();
    auto* derived = o->addComponent<InheritsUpdate>(calls);
    auto* second = o->addComponent<SecondBase>();
    auto* other = s.object("Other");
    auto* base = other->addComponent<UpdatesOnly>(calls);

    // Asked twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(o->getComponent<Plain>(), plain);
        EXPECT_EQ(o->getComponent<UpdatesOnly>(), derived);
        EXPECT_EQ(o->getComponent<InheritsUpdate>(), derived);
        EXPECT_EQ(o->getComponent<SecondBase>(), second);
        ASSERT_NE(o->getComponent<Interface>(), nullptr);
        EXPECT_EQ(o->getComponent<Interface>()->answer(), 42);
        EXPECT_EQ(o->getComponent<LateAndFixed>(), nullptr);
        EXPECT_EQ(other->getComponent<UpdatesOnly>(), base);
        EXPECT_EQ(other->getComponent<InheritsUpdate>(), nullptr);
        EXPECT_EQ(other->getComponent<const UpdatesOnly>(), base);
    }
    EXPECT_EQ(o->getComponents<UpdatesOnly>().size(), 1u);
    EXPECT_EQ(o->getComponents<Component>().size(), 3u);
    // One handed over as a Component is known by its own type too.
    auto* handed = other->addComponent(std::unique_ptr<Component>(new SecondBase()));
    EXPECT_EQ(other->getComponent<SecondBase>(), handed);
    EXPECT_NE(handed->typeId(), 0u);
    EXPECT_EQ(handed->typeId(), second->typeId());
}

} // namespace
