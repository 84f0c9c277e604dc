/*
 * Exercises a static slot that components claim in awake, first with the rule passed in the claim
 * and then with one the slot carries itself. Objects are made through the fixture, so a claim runs
 * while the component is being added and can be checked on the next line. The slots are static and
 * outlive a test's world, so SetUp has to empty them before anything is created.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CoreTestSupport.h"
#include "engine/core/SingleInstance.h"

namespace {

using coretest::Events;
using coretest::WorldFixture;

// Claims a static slot in awake, with the policy under test.
struct Holder : public coretest::Recorder {
    static engine::Ref<Holder> instance;
    static engine::Duplicate policy;
    static engine::Lifetime lifetime;
    bool holds = false;
    Holder(Events& e, std::string n) : Recorder(e, std::move(n)) {
        // Policy and lifetime are read when awake runs, not when the test ends, so a test sets
        // them before it calls holder() and may change them between two holders.
        onAwake = [this] { holds = engine::claimInstance(instance, this, policy, lifetime); };
    }
};
engine::Ref<Holder> Holder::instance;
engine::Duplicate Holder::policy = engine::Duplicate::TakeOver;
engine::Lifetime Holder::lifetime = engine::Lifetime::Scene;

struct SingleInstance : WorldFixture {
    void SetUp() override {
        Holder::instance = nullptr;
        Holder::policy = engine::Duplicate::TakeOver;
        Holder::lifetime = engine::Lifetime::Scene;
    }
    Holder* holder(const std::string& name) { return object(name)->addComponent<Holder>(events, name); }
};

TEST_F(SingleInstance, TheNewerComponentTakesTheSlotOver) {
    Holder* a = holder("a");
    Holder* b = holder("b");
    EXPECT_EQ(Holder::instance.get(), b);
    EXPECT_TRUE(a->holds && b->holds);
    // Removal takes effect as frames run, so a is looked for after them; straight after the claim
    // it would be found under either policy.
    frames();
    EXPECT_NE(w().find("a"), nullptr) << "taking over removes nobody";
}

TEST_F(SingleInstance, ADuplicateRemovesItselfAndTakesNoFurtherStep) {
    Holder::policy = engine::Duplicate::RemoveSelf;
    Holder* a = holder("a");
    Holder* b = holder("b");
    EXPECT_EQ(Holder::instance.get(), a);
    EXPECT_FALSE(b->holds);
    // Sent while b is already on its way out but before a frame has finished its removal, the
    // moment a duplicate could still wrongly react.
    w().sendApplicationFocus(false);
    frames();
    Events ofB;
    for (const auto& e : events)
        if (e.rfind("b.", 0) == 0) ofB.push_back(e);
    EXPECT_EQ(ofB, (Events{"b.awake", "b.onDestroy"})) << "the duplicate ran a step after its claim";
    EXPECT_EQ(w().find("b"), nullptr);
    EXPECT_EQ(Holder::instance.get(), a);
}

TEST_F(SingleInstance, ASlotWhoseHolderWasDestroyedIsFreeForTheNextClaim) {
    Holder::policy = engine::Duplicate::RemoveSelf;
    holder("a");
    // Nothing assigns null to the slot here. The reference itself reads as empty once its target
    // is gone, so even RemoveSelf lets b in.
    w().destroy(w().find("a"));
    frames();
    EXPECT_FALSE(Holder::instance) << "a test for the instance asks whether it is alive";
    Holder* b = holder("b");
    EXPECT_TRUE(b->holds);
    EXPECT_EQ(Holder::instance.get(), b);
}

TEST_F(SingleInstance, AHolderKeptAcrossScenesSurvivesUnloadingTheScene) {
    Holder::lifetime = engine::Lifetime::AcrossScenes;
    holder("kept");
    Holder::lifetime = engine::Lifetime::Scene;
    // This holder claims under the default TakeOver, so "kept" has lost the slot by the time the
    // scene unloads and still survives: its lifetime was settled by its own claim.
    holder("plain");
    w().unloadScene();
    frames();
    EXPECT_NE(w().find("kept"), nullptr);
    EXPECT_EQ(w().find("plain"), nullptr);
}

} // namespace

namespace {

// A declared slot: its rule comes from the declaration, and only its holder answers an action.
struct Listener : public engine::Component {
    static inline engine::InstanceSlot<Listener> instance{engine::ClaimStep::WhenCreated};
    static inline engine::Action<int> told;
    int heard = 0;
    void awake() override {
        engine::claimInstance(instance, this);
        engine::listenAsHolder(told, instance, this, [](Listener& l, int n) { l.heard += n; });
    }
    void onDestroy() override { told.removeOwner(this); }
};

struct ListenAsHolder : WorldFixture {
    void SetUp() override {
        Listener::instance.reset();
        Listener::told.clear();
    }
    void TearDown() override { Listener::told.clear(); }
};

TEST_F(ListenAsHolder, OnlyTheHolderAnswersAndAGoneOneLeavesTheList) {
    // Both register a callback, but b claims later and takes the slot, so invoke(2) adds to b
    // alone. Once b is destroyed its onDestroy removes its callback, which leaves a's as the one
    // entry.
    Listener* a = object("a")->addComponent<Listener>();
    Listener* b = object("b")->addComponent<Listener>();
    Listener::told.invoke(2);
    EXPECT_EQ(a->heard, 0) << "a copy that lost the slot answered";
    EXPECT_EQ(b->heard, 2);
    w().destroy(w().find("b"));
    frames();
    EXPECT_EQ(Listener::told.size(), 1u) << "the destroyed holder's callback stayed";
    Listener::told.invoke(3); // nobody holds the slot now: nothing answers, nothing breaks
    EXPECT_EQ(a->heard, 0);
    EXPECT_TRUE(engine::KeptStatics::all().end() !=
                std::find(engine::KeptStatics::all().begin(), engine::KeptStatics::all().end(), &Listener::instance))
        << "a declared slot puts itself on the list";
}

} // namespace
