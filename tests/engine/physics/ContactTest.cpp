/*
 * Checks which collider pairs touch, who is told, in what order, and what handlers may change
 * while contacts are being delivered. Objects from the fixture log lines such as "mover trigger
 * pad", meaning that mover heard of a trigger contact with pad; take() hands over the lines
 * gathered so far and empties the log, so a later take() shows just what came after. A step is
 * 0.02 s of world time. The later tests turn to static colliders, whose poses are kept between
 * steps, and to layers, and compare the step's overlaps with a plain test of the pairs.
 */
#include "PhysicsFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/WorldShape.h"

namespace physics_test {
namespace {

// ---- kinds and the rigid-body rule ----------------------------------------------

struct KindCase {
    const char* name;
    bool moverTrigger, otherTrigger;
    const char* kind;
};

class ContactKind : public PhysicsTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ContactKind, BothSidesHearOneContactOfTheRightKind) {
    const KindCase& c = GetParam();
    GameObject* mover = object("mover", {0, 0, 0});
    capsule(mover, 0.5f, 2.0f, c.moverTrigger);
    body(mover);
    // The capsule reaches x = 0.5 and the unit box starts at 0.3, so they overlap by 0.2.
    GameObject* other = object("other", {0.8f, 0, 0});
    box(other, Vec3(1), c.otherTrigger);
    step();
    const std::string k = c.kind;
    EXPECT_EQ(take(), (Lines{"mover " + k + " other", "other " + k + " mover"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactKind,
                         ::testing::Values(KindCase{"TriggerOnMover", true, false, "trigger"},
                                           KindCase{"TriggerOnStatic", false, true, "trigger"},
                                           KindCase{"BothTriggers", true, true, "trigger"},
                                           KindCase{"BothSolid", false, false, "solid"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the rigid bodies sit and whether the pair may touch. With bodyOnParentOfA just a hangs
// under a holder that has a body; with aAndBUnderOneBody both do.
struct BodyCase {
    const char* name;
    bool bodyOnA, bodyOnB, bodyOnParentOfA, aAndBUnderOneBody;
    bool contact;
};

class RigidBodyRule : public PhysicsTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(RigidBodyRule, APairNeedsABodyOnOneSideAndNotTheSameBodyOnBoth) {
    const BodyCase& c = GetParam();
    GameObject* holder = world.createObject("holder");
    // In both layouts the holder gets the body and a becomes its child, while b joins it only in
    // the second. A body added to a itself then takes a out of the holder's body, which is why
    // that case makes contact again.
    const bool underHolder = c.bodyOnParentOfA || c.aAndBUnderOneBody;
    if (underHolder) body(holder);
    GameObject* a = object("a", {0, 0, 0}, underHolder ? &holder->transform() : nullptr);
    GameObject* b = object("b", {0.5f, 0, 0}, c.aAndBUnderOneBody ? &holder->transform() : nullptr);
    sphere(a);
    sphere(b);
    if (c.bodyOnA) body(a);
    if (c.bodyOnB) body(b);
    step(3);
    // Two lines are one contact heard by both sides. Three steps run, so a contact repeated at
    // each step would give six.
    EXPECT_EQ(take().size(), c.contact ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RigidBodyRule,
    ::testing::Values(BodyCase{"TwoStaticColliders", false, false, false, false, false},
                      BodyCase{"BodyOnOneSide", true, false, false, false, true},
                      BodyCase{"BodiesOnBothSides", true, true, false, false, true},
                      BodyCase{"BodyOnAParent", false, false, true, false, true},
                      BodyCase{"PartsOfOneBody", false, false, false, true, false},
                      // Its own body makes a child a separate mover.
                      BodyCase{"OwnBodyUnderAnotherBody", true, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one contact per overlap ------------------------------------------------------

TEST_F(PhysicsTest, StayingInsideRaisesOneContactAndReenteringRaisesAnother) {
    GameObject* mover = object("mover", {0, 0, 0});
    sphere(mover);
    body(mover);
    GameObject* pad = object("pad", {0, 0, 0.5f});
    box(pad, Vec3(1), true);
    // The overlap lasts 50 steps and must still be reported once.
    step(50);
    EXPECT_EQ(take(), (Lines{"mover trigger pad", "pad trigger mover"}));

    mover->transform().setPosition({0, 0, 10});
    step(2);
    // Leaving is silent: the log has lines for a contact beginning and none for its end.
    EXPECT_TRUE(take().empty());
    mover->transform().setPosition({0, 0, 0.2f});
    step(5);
    EXPECT_EQ(take(), (Lines{"mover trigger pad", "pad trigger mover"}));
}

TEST_F(PhysicsTest, AMoverCrossingAFieldTouchesEachObjectOnce) {
    GameObject* mover = object("mover", {0, 0, -2});
    capsule(mover, 0.3f, 1.8f);
    body(mover);
    for (int i = 0; i < 5; ++i) box(object("box" + std::to_string(i), {0, 0, 2.0f + i * 3.0f}), Vec3(1), true);
    // 200 moves of 0.1 carry the mover from z = -2 to 18, past the last box at 14. A move is far
    // shorter than a box is deep, so none can be jumped over.
    for (int i = 0; i < 200; ++i) {
        mover->transform().translate({0, 0, 0.1f});
        step();
    }
    Lines expected;
    for (int i = 0; i < 5; ++i) expected.push_back("box" + std::to_string(i) + " trigger mover");
    Lines heard;
    for (auto& l : take())
        if (l.rfind("box", 0) == 0) heard.push_back(l);
    EXPECT_EQ(heard, expected);
}

TEST_F(PhysicsTest, SwitchingTriggerDuringAnOverlapRaisesOneContactOfTheNewKind) {
    GameObject* ally = object("ally", {0, 0, 0});
    auto* allyBody = capsule(ally, 0.5f, 2.0f, true);
    body(ally);
    GameObject* player = object("player", {0.6f, 0, 0});
    capsule(player);
    body(player);
    step();
    EXPECT_EQ(take(), (Lines{"ally trigger player", "player trigger ally"}));
    // The objects do not move, so the new contact comes from the change of kind alone, and ten
    // more steps do not repeat it.
    allyBody->isTrigger = false; // the ally joins: now solid
    step(10);
    EXPECT_EQ(take(), (Lines{"ally solid player", "player solid ally"}));
}

// ---- what raises nothing ---------------------------------------------------------------

TEST_F(PhysicsTest, DisabledCollidersInactiveAndDestroyedObjectsRaiseNothing) {
    GameObject* mover = object("mover", {0, 0, 0});
    // Radius 1 takes in the centres of the three others, so what keeps them quiet is their state
    // and not their distance.
    sphere(mover, 1.0f);
    body(mover);
    GameObject* off = object("off", {0.5f, 0, 0});
    box(off)->setEnabled(false);
    GameObject* hidden = object("hidden", {-0.5f, 0, 0});
    box(hidden);
    hidden->setActive(false);
    GameObject* parent = world.createObject("parent");
    GameObject* doomedChild = object("doomedChild", {0, 0.5f, 0}, &parent->transform());
    box(doomedChild);
    world.destroy(parent); // pending until the end of the frame, after its fixed step
    step(3);
    EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, ReenablingAColliderWhileOverlappingRaisesANewContact) {
    GameObject* mover = object("mover", {0, 0, 0});
    sphere(mover);
    body(mover);
    GameObject* blast = object("blast", {0, 0, 0});
    auto* area = sphere(blast, 2.0f, true);
    step();
    EXPECT_EQ(take().size(), 2u);
    // Switching the collider off ends the overlap, so switching it on again counts as a new
    // beginning, though neither object has moved.
    area->setEnabled(false);
    step(3);
    EXPECT_TRUE(take().empty());
    area->setEnabled(true);
    step();
    EXPECT_EQ(take().size(), 2u);
    // The same through the whole object instead of its collider. The log is not read between the
    // two steps, so the count of 2 also shows that the inactive step raised nothing.
    mover->setActive(false);
    step();
    mover->setActive(true);
    step();
    EXPECT_EQ(take().size(), 2u);
}

TEST_F(PhysicsTest, DisabledComponentsDoNotHearContacts) {
    GameObject* mover = object("mover", {0, 0, 0});
    sphere(mover);
    body(mover);
    GameObject* pad = object("pad", {0, 0, 0});
    box(pad, Vec3(1), true);
    // Just the listener on the pad is switched off. The collider still touches, so the mover hears
    // as usual.
    logOf(pad).setEnabled(false);
    step();
    EXPECT_EQ(take(), (Lines{"mover trigger pad"}));
}

// ---- delivery ---------------------------------------------------------------------------------

TEST_F(PhysicsTest, ContactsArriveInTheOrderTheCollidersWereEnabled) {
    // Placed against the order of creation along z, so the broad phase meets
    // them the other way round.
    GameObject* hazard = object("hazard", {0, 0, 0});
    box(hazard, Vec3(10, 1, 10), true);
    for (int i = 0; i < 4; ++i) {
        // m0 to m3 stand at z = 4, 2, 0 and -2, inside the hazard's reach of 5 either way. Sorted
        // along z they would come out as m3 first.
        GameObject* m = object("m" + std::to_string(i), {0, 0, 4.0f - 2.0f * i});
        sphere(m, 0.3f);
        body(m);
    }
    step();
    // The hazard was enabled before the members, so it hears first in each pair, and the pairs
    // follow the members' own order.
    EXPECT_EQ(take(), (Lines{"hazard trigger m0", "m0 trigger hazard", "hazard trigger m1", "m1 trigger hazard",
                             "hazard trigger m2", "m2 trigger hazard", "hazard trigger m3", "m3 trigger hazard"}));
}

TEST_F(PhysicsTest, AHandlerMayReparentAndDisableTheMemberItKills) {
    GameObject* crowd = world.createObject("crowd");
    GameObject* dead = world.createObject("dead");
    dead->transform().setPosition({0, 0, 100});
    GameObject* hazard = object("hazard", {0, 0, 0});
    box(hazard, Vec3(4, 1, 1), true);
    std::vector<GameObject*> members;
    for (int i = 0; i < 3; ++i) {
        // The members stand at x = -1, 0 and 1, inside the hazard's half width of 2, so all three
        // contacts are waiting when the first handler runs.
        GameObject* m = object("m" + std::to_string(i), {-1.0f + i, 0, 0}, &crowd->transform());
        capsule(m, 0.3f, 1.8f);
        body(m);
        members.push_back(m);
    }
    logOf(hazard).react = [&](Collider& member) {
        // Reparenting keeps the world pose here: the new parent stands at z = 100, yet the members
        // must still be at z = 0 afterwards.
        member.transform().setParent(&dead->transform());
        member.setEnabled(false); // no second contact
    };
    step();
    auto heard = take();
    // The hazard switches each member off before its side hears.
    EXPECT_EQ(heard, (Lines{"hazard trigger m0", "hazard trigger m1", "hazard trigger m2"}));
    EXPECT_EQ(crowd->transform().childCount(), 0u);
    EXPECT_EQ(dead->transform().childCount(), 3u);
    for (auto* m : members) EXPECT_NEAR(m->transform().position().z, 0.0f, 1e-5f) << "world pose kept";
    step(5);
    // The members still stand inside the hazard, so silence here shows that their switched-off
    // colliders stay out of later steps.
    EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, ASwitchedOffColliderDropsItsLaterContactsOfTheSameStep) {
    // Two members step on a one-shot button in the same step: only the first counts.
    GameObject* button = object("button", {0, 0, 0});
    auto* pressPlate = box(button, Vec3(3, 1, 1), true);
    for (int i = 0; i < 2; ++i) {
        GameObject* m = object("m" + std::to_string(i), {-0.5f + i, 0, 0});
        sphere(m, 0.3f);
        body(m);
    }
    int fired = 0;
    logOf(button).react = [&](Collider&) {
        ++fired;
        // This turns off the hearer's own collider, not the other one. m0 still gets its side of
        // the contact under way, while the contact with m1, not yet delivered, is dropped for both
        // sides.
        pressPlate->setEnabled(false);
    };
    step(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(take(), (Lines{"button trigger m0", "m0 trigger button"}));
}

TEST_F(PhysicsTest, AHandlerMayDestroyOrDeactivateObjectsStillWaitingForContacts) {
    GameObject* bullet = object("bullet", {0, 0, 0});
    sphere(bullet, 0.2f, true);
    body(bullet);
    GameObject* e1 = object("e1", {0.3f, 0, 0});
    capsule(e1);
    GameObject* e2 = object("e2", {-0.3f, 0, 0});
    capsule(e2);
    // Tells later whether e2 is gone without touching the raw pointer, which is no longer valid
    // once the object has been destroyed.
    const engine::Ref<GameObject> e2Ref(e2);
    GameObject* e3 = object("e3", {0, 0, 3});
    capsule(e3);
    int splashes = 0;
    logOf(bullet).react = [&](Collider&) {
        ++splashes;
        // The bullet has been met by both e1 and e2. Going inactive on the first contact keeps the
        // splash count at one, as the second is no longer delivered to it.
        bullet->setActive(false); // back to the pool
    };
    logOf(e1).react = [&](Collider&) { world.destroy(e2); };
    step();
    EXPECT_EQ(splashes, 1);
    // The bullet hears e1 first and goes back to the pool; e1 still hears it
    // and destroys e2, whose contact with the bullet is then dropped.
    EXPECT_EQ(take(), (Lines{"bullet trigger e1", "e1 trigger bullet"}));
    step(2);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(e2Ref.alive());
    bullet->transform().setPosition({0, 0, 3});
    // Enabling again puts the bullet's collider behind e3 in the order, so this time e3 hears
    // first, whereas e1 heard after the bullet before.
    bullet->setActive(true); // enabled again, after e3
    step();
    EXPECT_EQ(splashes, 2);
    EXPECT_EQ(take(), (Lines{"e3 trigger bullet", "bullet trigger e3"}));
}

TEST_F(PhysicsTest, AHandlerThatCreatesAColliderSeesItTakePartFromTheNextStep) {
    GameObject* mover = object("mover", {0, 0, 0});
    sphere(mover);
    body(mover);
    GameObject* pad = object("pad", {0, 0, 0});
    box(pad, Vec3(1), true);
    GameObject* spawned = nullptr;
    logOf(pad).react = [&](Collider&) {
        if (spawned) return;
        // Made while contacts are being delivered, so it is too late for this step and meets the
        // mover in the next. The pad's own overlap simply goes on then and adds no line.
        spawned = object("spawned", {0, 0, 0});
        box(spawned, Vec3(1), true);
    };
    step();
    EXPECT_EQ(take(), (Lines{"mover trigger pad", "pad trigger mover"}));
    step();
    EXPECT_EQ(take(), (Lines{"mover trigger spawned", "spawned trigger mover"}));
}

// ---- bodies --------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ASleepingBodyStaysStillButStillTouches) {
    GameObject* carrier = object("carrier", {0, 0, 0});
    sphere(carrier, 0.5f);
    auto* rb = body(carrier);
    rb->setVelocity({0, 0, 5});
    step(10); // 0.2 s
    // 5 units a second for 0.2 s gives 1.
    EXPECT_NEAR(carrier->transform().position().z, 1.0f, 1e-4f);
    rb->sleep();
    EXPECT_TRUE(rb->isSleeping());
    // The velocity is still set when the body falls asleep, so standing still for another 0.2 s is
    // the work of sleep() alone.
    step(10);
    EXPECT_NEAR(carrier->transform().position().z, 1.0f, 1e-4f);
    take();
    GameObject* hammer = object("hammer", {0, 0, 3});
    box(hammer, Vec3(1), true);
    // The hammer now spans z = 0.7 to 1.7 and the sleeping sphere 0.5 to 1.5. The body has not
    // moved, so the contact comes from the other side's motion.
    hammer->transform().setPosition({0, 0, 1.2f}); // a tween swings it onto the sleeping body
    step();
    EXPECT_EQ(take(), (Lines{"carrier trigger hammer", "hammer trigger carrier"}));
    rb->wakeUp();
    EXPECT_FALSE(rb->isSleeping());
}

TEST_F(PhysicsTest, GravityPullsOnlyBodiesThatAskForIt) {
    GameObject* falling = world.createObject("falling");
    auto* rb = falling->addComponent<engine::Rigidbody>();
    rb->useGravity = true;
    GameObject* kinematic = world.createObject("kinematic");
    auto* k = kinematic->addComponent<engine::Rigidbody>();
    k->useGravity = true;
    k->isKinematic = true;
    step(50); // 1 s
    // Speed grows before position in each step, so 50 steps of 0.02 s fall a little further than
    // the exact half g t squared: by 51/50, the 1.02 here, which gives about 5.0 units.
    EXPECT_NEAR(falling->transform().position().y, -0.5f * 9.81f * 1.02f, 0.1f);
    EXPECT_EQ(kinematic->transform().position().y, 0.0f);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

// ---- static colliders are posed once, and posed again when anything of theirs changes ------

struct SettledCase {
    const char* name;
    Vec3 moverAt;
    std::function<void(GameObject& grandparent, GameObject& wall, engine::BoxCollider& box)> change;
};

class SettledStatic : public PhysicsTest, public ::testing::WithParamInterface<SettledCase> {};

TEST_P(SettledStatic, IsMetWhereItStandsAfterAChange) {
    GameObject* grandparent = world.createObject("grandparent");
    // Two levels above the wall, so a change can come from an ancestor that has no collider and is
    // not the direct parent.
    GameObject* parent = world.createObject("parent", &grandparent->transform());
    GameObject* wall = object("wall", {0, 0, 10}, &parent->transform());
    engine::BoxCollider* wallBox = box(wall);
    GameObject* mover = object("mover", GetParam().moverAt);
    sphere(mover, 0.25f);
    body(mover);
    // Several steps without change let the wall count as settled before it is moved, and the empty
    // log shows that the contact below comes from the change.
    step(5);
    ASSERT_TRUE(take().empty()) << "far apart";
    GetParam().change(*grandparent, *wall, *wallBox);
    step();
    EXPECT_EQ(take(), (Lines{"wall solid mover", "mover solid wall"}));
}

// The step and the queries share the collider's one shape: a question asked
// between the change and the step builds it, and the step must still see
// that the wall moved (its lanes are built again).
TEST_P(SettledStatic, IsMetWhereItStandsWhenAskedBeforeTheStep) {
    GameObject* grandparent = world.createObject("grandparent");
    GameObject* parent = world.createObject("parent", &grandparent->transform());
    GameObject* wall = object("wall", {0, 0, 10}, &parent->transform());
    engine::BoxCollider* wallBox = box(wall);
    GameObject* mover = object("mover", GetParam().moverAt);
    sphere(mover, 0.25f);
    body(mover);
    step(5);
    ASSERT_TRUE(take().empty()) << "far apart";
    GetParam().change(*grandparent, *wall, *wallBox);
    (void)wallBox->bounds();
    step();
    EXPECT_EQ(take(), (Lines{"wall solid mover", "mover solid wall"}));
}

// A collider's own shape is kept between questions: after any of the
// changes it must be the shape built afresh from the transforms.
TEST_P(SettledStatic, AskedAgainGivesTheShapeAfterTheChange) {
    GameObject* grandparent = world.createObject("grandparent");
    GameObject* parent = world.createObject("parent", &grandparent->transform());
    GameObject* wall = object("wall", {0, 0, 10}, &parent->transform());
    engine::BoxCollider* wallBox = box(wall);
    const engine::Bounds before = wallBox->bounds();
    GetParam().change(*grandparent, *wall, *wallBox);
    const engine::Transform& t = wall->transform();
    // Built straight from the current transforms without going through the kept shape, which makes
    // it the measure for the answer asked next.
    const engine::Bounds fresh = wallBox->shapeAt(t.position(), t.rotation(), t.lossyScale()).bounds();
    const engine::Bounds asked = wallBox->bounds();
    // Without a real change an outdated shape would pass the comparison below.
    EXPECT_FALSE(asked.min == before.min && asked.max == before.max) << "the change moves the wall";
    // The world matrix and the chain's composed pose round differently.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(asked.min[i], fresh.min[i], 1e-5f) << i;
        EXPECT_NEAR(asked.max[i], fresh.max[i], 1e-5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SettledStatic,
    ::testing::Values(
        SettledCase{"MovedItself", {0, 0, 0}, [](GameObject&, GameObject& w, engine::BoxCollider&) { w.transform().setLocalPosition({0, 0, 0.5f}); }},
        SettledCase{"MovedByAGrandparent", {0, 0, 0},
                    [](GameObject& g, GameObject&, engine::BoxCollider&) { g.transform().setPosition({0, 0, -9.5f}); }},
        SettledCase{"TurnedByAGrandparent", {10, 0, 0},
                    [](GameObject& g, GameObject&, engine::BoxCollider&) { g.transform().setEulerAngles({0, 90, 0}); }},
        SettledCase{"ScaledByAGrandparent", {0, 0, 0.5f},
                    [](GameObject& g, GameObject&, engine::BoxCollider&) { g.transform().setLocalScale({1, 1, 0.05f}); }},
        SettledCase{"Resized", {0, 0, 0}, [](GameObject&, GameObject&, engine::BoxCollider& b) { b.size = {1, 1, 20}; }},
        SettledCase{"CentreMoved", {0, 0, 0}, [](GameObject&, GameObject&, engine::BoxCollider& b) { b.center = {0, 0, -9.6f}; }},
        // Every other way a pose is written: through the parent, turned in
        // place (about the parent's origin), aimed, nudged, and carried by a
        // new parent taken with the wall's place kept.
        SettledCase{"TurnedByItsParent", {10, 0, 0},
                    [](GameObject&, GameObject& w, engine::BoxCollider&) { w.transform().parent()->rotate({0, 90, 0}); }},
        SettledCase{"AimedByItsParent", {10, 0, 0},
                    [](GameObject&, GameObject& w, engine::BoxCollider&) { w.transform().parent()->lookAt({1, 0, 0}); }},
        SettledCase{"TurnedByALocalRotation", {10, 0, 0},
                    [](GameObject&, GameObject& w, engine::BoxCollider&) {
                        w.transform().parent()->setLocalRotation(engine::quatFromEuler({0, 90, 0}));
                    }},
        SettledCase{"Nudged", {0, 0, 0}, [](GameObject&, GameObject& w, engine::BoxCollider&) { w.transform().translate({0, 0, -10}); }},
        SettledCase{"CarriedByANewParent", {0, 0, 0},
                    [](GameObject& g, GameObject& w, engine::BoxCollider&) {
                        GameObject* carrier = g.world().createObject("carrier");
                        // With true the wall keeps its place at z = 10 under the new parent;
                        // moving the carrier by -10 then takes it to 0.
                        w.transform().setParent(&carrier->transform(), true);
                        carrier->transform().setPosition({0, 0, -10});
                    }},
        SettledCase{"MovedUnderAnotherParent", {0, 0, 0},
                    [](GameObject& g, GameObject& w, engine::BoxCollider&) {
                        GameObject* near = g.world().createObject("near");
                        near->transform().setPosition({0, 0, -9.5f});
                        // With false the wall keeps its local pose instead, so its local z of 10
                        // is now counted from -9.5 and it lands at 0.5.
                        w.transform().setParent(&near->transform(), false);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A static collider that joins a body moves with it and no longer meets that body's colliders.
TEST_F(PhysicsTest, AStaticColliderReparentedUnderABodyBecomesPartOfIt) {
    GameObject* mover = object("mover", {0, 0, 0});
    sphere(mover, 0.25f);
    body(mover);
    GameObject* ally = object("ally", {0, 0, 5});
    sphere(ally, 0.25f);
    GameObject* pad = object("pad", {0, 0, 20});
    box(pad, Vec3(1), true);
    step(3);
    ally->transform().setParent(&mover->transform(), false);
    // The centres are 0.3 apart and both radii are 0.25, so the spheres overlap and only belonging
    // to the same body keeps them silent.
    ally->transform().setLocalPosition({0, 0, 0.3f});
    step(3);
    EXPECT_TRUE(take().empty()) << "parts of one body never touch";
    // The pad begins at z = 19.5. The mover reaches 19.25 and falls short, while the ally at 19.3
    // reaches 19.55.
    mover->transform().setPosition({0, 0, 19.0f}); // the ally, 0.3 ahead, reaches the pad alone
    step();
    EXPECT_EQ(take(), (Lines{"ally trigger pad", "pad trigger ally"}));
}

// Whatever the lanes and the posing skip, the step must see exactly the overlaps
// that testing every pair by hand finds, while static colliders settle, move,
// change size, switch off, arrive and, having moved, stand still again.
TEST_F(PhysicsTest, OverlapsMatchEveryPairTestedByHand) {
    // A fixed seed makes the layout the same in every run, so a reported round and pair can be
    // found again.
    engine::Random rnd(11);
    GameObject* level = world.createObject("level");
    GameObject* group = world.createObject("group", &level->transform());
    std::vector<engine::BoxCollider*> statics;
    for (int i = 0; i < 300; ++i) {
        // Every third static hangs under group and the rest directly under level, so moving group
        // later shifts some of them and leaves the others settled.
        GameObject* o = world.createObject("s", i % 3 ? &level->transform() : &group->transform());
        o->transform().setLocalPosition({rnd.range(-30.0f, 30.0f), rnd.range(-1.0f, 1.0f), rnd.range(0.0f, 60.0f)});
        o->transform().setLocalEulerAngles({0, rnd.range(0.0f, 90.0f), 0});
        // A few long walls that span many lanes.
        const float sx = i % 50 == 0 ? 25.0f : rnd.range(0.3f, 3.0f);
        statics.push_back(box(o, {sx, 1.0f, rnd.range(0.3f, 4.0f)}, i % 2 == 0));
    }
    std::vector<GameObject*> movers;
    for (int i = 0; i < 60; ++i) {
        GameObject* m = world.createObject("m");
        if (i % 2) capsule(m, 0.3f, 1.8f);
        else sphere(m, rnd.range(0.2f, 1.0f));
        // Kinematic, so the step leaves the movers where the test puts them and the hand test sees
        // the same poses.
        body(m)->isKinematic = true;
        movers.push_back(m);
    }
    auto& physics = world.system<engine::PhysicsSystem>();
    std::vector<Collider*> all;
    for (int round = 0; round < 8; ++round) {
        for (GameObject* m : movers) // some outside the statics' width
            m->transform().setPosition({rnd.range(-36.0f, 36.0f), rnd.range(-1.0f, 1.0f), rnd.range(-2.0f, 62.0f)});
        // From here each round disturbs the statics in one way: a moved parent, new sizes,
        // switched-off colliders, then late arrivals. Changes stay in force, so later rounds run
        // on the mixture.
        if (round == 3) group->transform().setPosition({rnd.range(-2.0f, 2.0f), 0, rnd.range(-3.0f, 3.0f)});
        if (round == 4)
            for (size_t i = 0; i < statics.size(); i += 7) statics[i]->size.z *= 2.5f;
        if (round == 5)
            for (size_t i = 0; i < statics.size(); i += 5) statics[i]->setEnabled(false);
        if (round == 6)
            for (int i = 0; i < 40; ++i) {
                GameObject* o = world.createObject("late");
                o->transform().setPosition({rnd.range(-40.0f, 40.0f), 0, rnd.range(0.0f, 60.0f)});
                statics.push_back(box(o, {rnd.range(0.5f, 2.0f), 1.0f, rnd.range(0.5f, 2.0f)}));
            }
        if (round == 7) step(40); // the statics that moved have stood still long enough to settle
        step();
        all.clear();
        for (GameObject* m : movers) all.push_back(m->getComponent<Collider>());
        // The movers fill the front of the list. Letting i run over them alone covers mover with
        // mover and mover with static, and leaves out static pairs, which have no body and so
        // cannot touch.
        size_t bodies = all.size();
        for (auto* s : statics)
            if (s->enabled()) all.push_back(s);
        size_t expected = 0, mismatches = 0;
        for (size_t i = 0; i < bodies; ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const bool hand = engine::WorldShape::overlap(all[i]->worldShape(), all[j]->worldShape());
                expected += hand;
                // The counter rises for each mismatch, but details are printed for the first three
                // of a round, so a broad failure stays readable.
                if (hand != physics.wereOverlapping(*all[i], *all[j]) && ++mismatches <= 3)
                    ADD_FAILURE() << "round " << round << ": " << i << " and " << j << (hand ? " overlap" : " do not overlap");
            }
        EXPECT_EQ(mismatches, 0u) << "round " << round;
        // Checks the total as well: an overlap the step counted outside the pairs looped over
        // here, such as one between two statics, would show up in this number.
        EXPECT_EQ(physics.lastStepStats().overlaps, expected) << "round " << round;
        // If hardly anything overlapped, finding no mismatches would prove little.
        EXPECT_GT(expected, 20u) << "round " << round << ": the field is dense enough to mean something";
    }
}

// ---- collision layers -------------------------------------------------------------

struct LayerCase {
    const char* name;
    int a, b;
    bool bothBodies; // else b is a static collider (met through the lanes)
    bool contact;
};

class LayerRule : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// Layer 1 meets neither itself nor layer 2; every other pair meets.
TEST_P(LayerRule, APairMeetsOnlyWhenItsLayersDo) {
    const LayerCase& c = GetParam();
    auto& physics = world.system<engine::PhysicsSystem>();
    physics.setLayersMeet(1, 1, false);
    // Set in one order and later asked in both, so the setting has to be symmetric.
    physics.setLayersMeet(2, 1, false);
    GameObject* a = object("a", {0, 0, 0});
    GameObject* b = object("b", {0.5f, 0, 0});
    a->setLayer(c.a);
    b->setLayer(c.b);
    sphere(a, 0.5f, true);
    sphere(b, 0.5f, true);
    body(a);
    if (c.bothBodies) body(b);
    step(2);
    EXPECT_EQ(take().size(), c.contact ? 2u : 0u);
    // The spheres overlap in space in all the cases, so a false here means that wereOverlapping
    // speaks of pairs the step let meet, not of shapes alone.
    EXPECT_EQ(physics.wereOverlapping(*a->getComponent<Collider>(), *b->getComponent<Collider>()), c.contact);
    EXPECT_EQ(physics.layersMeet(c.a, c.b), c.contact);
    EXPECT_EQ(physics.layersMeet(c.b, c.a), c.contact);
}

// A layer outside the range counts as 0: both 40 and -3 meet layer 1, as the default layer does.
// 31 is still a layer of its own and meets layer 1 because nothing forbids it.
INSTANTIATE_TEST_SUITE_P(
    Physics, LayerRule,
    ::testing::Values(LayerCase{"DefaultBodies", 0, 0, true, true}, LayerCase{"DefaultStatic", 0, 0, false, true},
                      LayerCase{"OneAndDefault", 1, 0, true, true}, LayerCase{"DefaultAndOneStatic", 0, 1, false, true},
                      LayerCase{"OneAndOne", 1, 1, true, false}, LayerCase{"OneAndOneStatic", 1, 1, false, false},
                      LayerCase{"OneAndTwo", 1, 2, true, false}, LayerCase{"TwoAndOneStatic", 2, 1, false, false},
                      LayerCase{"TwoAndTwo", 2, 2, true, true}, LayerCase{"ThirtyOneAndOne", 31, 1, true, true},
                      LayerCase{"BeyondTheLayersIsDefault", 40, 1, true, true},
                      LayerCase{"NegativeIsDefault", -3, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider takes its object's layer at every step: moved off a layer that
// meets, its overlap ends; moved back, a new contact begins.
TEST_F(PhysicsTest, ChangingAnObjectsLayerChangesWhatItMeets) {
    auto& physics = world.system<engine::PhysicsSystem>();
    // The mover is on 3 and the pad starts on 0, so they meet at first; this matters once the pad
    // goes to 4.
    physics.setLayersMeet(3, 4, false);
    GameObject* mover = object("mover", {0, 0, 0});
    sphere(mover, 0.5f, true);
    body(mover);
    mover->setLayer(3);
    GameObject* pad = object("pad", {0.5f, 0, 0});
    box(pad, Vec3(1), true);
    step();
    EXPECT_EQ(take(), (Lines{"mover trigger pad", "pad trigger mover"}));
    pad->setLayer(4);
    step();
    EXPECT_FALSE(physics.wereOverlapping(*mover->getComponent<Collider>(), *pad->getComponent<Collider>()));
    // Back on a layer that meets, the pair begins a new contact. The log was not read after the
    // move to 4, so exactly two lines here also show that the parting was silent.
    pad->setLayer(0);
    step();
    EXPECT_EQ(take(), (Lines{"mover trigger pad", "pad trigger mover"}));
    // Neither object changes this time. The step has to consult the rules afresh for a pair that
    // is already overlapping.
    physics.setLayersMeet(3, 0, false); // the matrix itself changing counts too
    step();
    EXPECT_FALSE(physics.wereOverlapping(*mover->getComponent<Collider>(), *pad->getComponent<Collider>()));
}

// The same by hand with layers: bodies and statics on four layers, one that
// meets nothing of its own (a clump of bullets) and a pair that never meets.
TEST_F(PhysicsTest, OverlapsMatchEveryPairTestedByHandOnLayers) {
    engine::Random rnd(5);
    auto& physics = world.system<engine::PhysicsSystem>();
    // Layer 3 then meets neither itself nor 0, and 1 does not meet 2; the remaining pairs among
    // the four layers still meet.
    physics.setLayersMeet(3, 3, false);
    physics.setLayersMeet(3, 0, false);
    physics.setLayersMeet(1, 2, false);
    std::vector<Collider*> statics, movers;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = world.createObject("s");
        o->transform().setPosition({rnd.range(-20.0f, 20.0f), 0, rnd.range(0.0f, 40.0f)});
        o->setLayer(i % 4);
        statics.push_back(box(o, {rnd.range(0.5f, 3.0f), 1.0f, rnd.range(0.5f, 3.0f)}, true));
    }
    for (int i = 0; i < 120; ++i) {
        GameObject* m = world.createObject("m");
        m->setLayer(i % 3 == 0 ? 3 : i % 4);
        sphere(m, rnd.range(0.3f, 1.0f), true);
        // Kinematic again, so the positions set in each round are the ones the step and the hand
        // test both see.
        body(m)->isKinematic = true;
        movers.push_back(m->getComponent<Collider>());
    }
    for (int round = 0; round < 5; ++round) {
        // On even rounds the movers of layer 3 crowd into a 2 by 2 patch, where many shapes
        // overlap without being allowed to meet. On odd rounds they spread out with the rest.
        for (Collider* m : movers) // a third of them packed into a clump
            m->transform().setPosition(m->gameObject().layer() == 3 && round % 2 == 0
                                           ? Vec3(rnd.range(-1.0f, 1.0f), 0, rnd.range(10.0f, 12.0f))
                                           : Vec3(rnd.range(-22.0f, 22.0f), 0, rnd.range(-2.0f, 42.0f)));
        // Every third static gets a new layer while standing still, so the change must be noticed
        // without any change of pose.
        if (round == 3)
            for (size_t i = 0; i < statics.size(); i += 3) statics[i]->gameObject().setLayer((i / 3) % 4);
        step();
        // Movers first again, so the loop below starts from a mover and pairs it with the later
        // movers and all the statics.
        std::vector<Collider*> all = movers;
        all.insert(all.end(), statics.begin(), statics.end());
        size_t expected = 0, mismatches = 0;
        for (size_t i = 0; i < movers.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                // Both conditions must hold by hand too: shapes that overlap on layers that do not
                // meet count as no overlap, just as the step should report.
                const bool hand = engine::WorldShape::overlap(all[i]->worldShape(), all[j]->worldShape()) &&
                                  physics.layersMeet(all[i]->gameObject().layer(), all[j]->gameObject().layer());
                expected += hand;
                if (hand != physics.wereOverlapping(*all[i], *all[j]) && ++mismatches <= 3)
                    ADD_FAILURE() << "round " << round << ": " << i << " and " << j << (hand ? " overlap" : " do not overlap");
            }
        EXPECT_EQ(mismatches, 0u) << "round " << round;
        EXPECT_EQ(physics.lastStepStats().overlaps, expected) << "round " << round;
        EXPECT_GT(expected, 20u) << "round " << round;
    }
}

} // namespace
} // namespace physics_test
