// Weak generational handles: dead targets read as dead, reads through them
// throw, the world turns the throw into a log line, and a reused slot does
// not bring an old handle back.
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"

using namespace engine;

namespace {

class Refs : public coretest::WorldFixture {};

class Reader : public Component {
public:
    Ref<GameObject> target;
    int updates = 0;
    void update() override {
        ++updates;
        target->setName("touched"); // throws once the target is gone
    }
};

TEST_F(Refs, NullRefIsDeadAndThrows) {
    Ref<GameObject> r;
    EXPECT_TRUE(r.isNull());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_THROW(r->name(), DeadReference);
    EXPECT_TRUE(r == nullptr);
}

TEST_F(Refs, DestroyedTargetReadsDead) {
    auto* o = object("A");
    Ref<GameObject> r = o->ref();
    Ref<Component> c(o->addComponent<Reader>());
    EXPECT_EQ(r.get(), o);
    w().destroy(o);
    frames(1);
    EXPECT_FALSE(r.isNull());
    EXPECT_FALSE(r.alive());
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_TRUE(r == nullptr);
    EXPECT_THROW((void)r->name(), DeadReference);
    EXPECT_THROW((void)*r, DeadReference);
    EXPECT_FALSE(c.alive());
}

TEST_F(Refs, ReusedSlotDoesNotReviveAnOldRef) {
    Ref<GameObject> old = object("Old")->ref();
    w().destroy(old.get());
    frames(1);
    // Slots are reused most recent first.
    auto* fresh = object("Fresh");
    ASSERT_EQ(fresh->slotIndex(), old.slot());
    EXPECT_FALSE(old.alive());
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_NE(Ref<GameObject>(fresh), old);
    EXPECT_TRUE(fresh->ref().alive());
}

// The slot table grows many times over while refs made before it grew are
// read: each ref still finds its own object, dead or alive.
TEST_F(Refs, RefsReadRightWhileTheTableGrows) {
    std::vector<GameObject*> early;
    for (int i = 0; i < 8; ++i) early.push_back(object("Early"));
    std::vector<Ref<GameObject>> earlyRefs;
    for (auto* o : early) earlyRefs.push_back(o->ref());
    std::vector<GameObject*> late;
    for (int i = 0; i < 5000; ++i) late.push_back(object("Late"));
    for (size_t i = 0; i < early.size(); i += 2) w().destroy(early[i]);
    frames(1);
    for (size_t i = 0; i < early.size(); ++i) EXPECT_EQ(earlyRefs[i].get(), i % 2 ? early[i] : nullptr) << i;
    for (size_t i = 0; i < late.size(); i += 499) EXPECT_EQ(late[i]->ref().get(), late[i]) << i;
}

TEST_F(Refs, WorldLogsAThrowFromUpdateAndGoesOn) {
    auto* target = object("Target");
    auto* reader = object("Reader")->addComponent<Reader>();
    reader->target = target->ref();
    auto* other = rec(object("Other"), "other");
    frames(1);
    w().destroy(target);
    frames(3);
    EXPECT_EQ(reader->updates, 4); // the target lives to the end of frame 2
    EXPECT_EQ(logCount("Reader on Reader: update failed: reference to a destroyed object read"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "other.update"), 4);
    EXPECT_TRUE(other->isStarted());
}

TEST_F(Refs, ConvertsBetweenBaseAndDerived) {
    auto* o = object("A");
    Reader* reader = o->addComponent<Reader>();
    Ref<Reader> derived(reader);
    Ref<Component> base = derived;
    EXPECT_EQ(base.get(), reader);
    EXPECT_EQ(base.as<Reader>().get(), reader);
    EXPECT_EQ(base.as<coretest::Recorder>().get(), nullptr);
    EXPECT_EQ(std::hash<Ref<Component>>{}(base), std::hash<Ref<Component>>{}(Ref<Component>(reader)));
}

} // namespace
