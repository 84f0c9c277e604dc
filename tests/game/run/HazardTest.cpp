/*
 * Walks a crowd over the pieces of the track and checks who dies, what is heard and which effects
 * leave the pool. A test builds the crowd, sets up a piece while it is inactive, activates it,
 * runs one frame and then walks. Hazards, holes and bear traps are run from a table, on foot and
 * during the boost, and a waiting ally is moved onto a piece by hand. The last tests cover the
 * boost pads, the length of the boost and the jump pad.
 */
#include "TrackFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/combat/allyPlayer.h"
#include "game/run/eventObstacles.h"
#include "game/run/eventObstaclesFlash.h"
#include "game/run/eventObstaclesJump.h"
#include "game/run/flashMap.h"
#include "game/run/obsBearTrap.h"

namespace {

constexpr const char* kDeath = "audioCollisionObs/audioClipDie/play";
constexpr const char* kSmash = "audioCollisionObs/audioClipCollisionWhenFlash/play";
// The bear trap and the jump pad play this same clip, so the tests of both count it.
constexpr const char* kSnap = "audioSourceInGame/audioClipJump/play";

enum class Piece { Hazard, Hole, BearTrap };

struct CrossingCase {
    const char* name;
    Piece piece;
    bool boost;
    int dead;           // members that end in the dead holder
    bool hidden;        // the piece's parent is gone afterwards
    int deathSounds;    // kDeath, or kSnap for the trap
    int smashSounds;
    size_t splashes; // blood from the pool, at each victim
    size_t smokes;   // smoke from the pool, at the member that smashed
};

class FiveMembersCross : public TrackFixture, public ::testing::WithParamInterface<CrossingCase> {};

// On foot, each of the five members dies and adds one sound and one splash. During the boost the
// first member smashes the piece and its parent model goes, so the other four meet nothing and
// there is one smash sound and one smoke. A hole has nothing to smash, so the boost carries the
// crowd over it and the model stays.
TEST_P(FiveMembersCross, OneAtATime) {
    const CrossingCase& c = GetParam();
    buildCrowd(5);
    auto* model = inactive("model");
    auto* trigger = piece("trigger", {3, 1, 1}, model);
    obsBearTrap* trap = nullptr;
    if (c.piece == Piece::BearTrap) {
        trap = trigger->addComponent<obsBearTrap>();
        trap->parent = model;
        auto* jaws = trigger->addComponent<engine::Animator>();
        trap->aniFlap = jaws;
    } else {
        auto* hazard = trigger->addComponent<eventObstacles>();
        hazard->parent = model;
        hazard->isHole = c.piece == Piece::Hole;
    }
    // The trigger sits under an inactive model, so both have to be switched on. This comes after
    // parent, aniFlap and isHole are set.
    trigger->setActive(true);
    model->setActive(true);
    frames(1);
    // Starts the boost without a pad. It lasts about 2 seconds and the walk below takes 1, so the
    // whole crowd crosses while boosted.
    if (c.boost) run->flashMap();
    // Takes out the sounds played so far, so that the counts below hold only those of the
    // crossing.
    sounds();

    walk(1.0); // 15 units: every member crosses z = 0

    EXPECT_EQ(deadCount(), static_cast<size_t>(c.dead));
    EXPECT_EQ(run->crowdCount(), 5 - c.dead);
    EXPECT_EQ(!model->activeSelf(), c.hidden);
    // Read once and kept, because two different clips are counted in the same list.
    const auto heard = sounds();
    EXPECT_EQ(countOf(heard, c.piece == Piece::BearTrap ? kSnap : kDeath), c.deathSounds);
    EXPECT_EQ(countOf(heard, kSmash), c.smashSounds);
    EXPECT_EQ(taken(PoolObjectType::Blood), c.splashes);
    EXPECT_EQ(taken(PoolObjectType::Clouds_FX), c.smokes);
    // The stock is handed out last first: the taken splashes are the last ones made.
    for (size_t i = kStock - c.splashes; i < kStock; ++i) {
        engine::GameObject& splash = pool->gameObject().transform().child(i)->gameObject();
        EXPECT_TRUE(splash.activeSelf());
        EXPECT_NEAR(splash.transform().position().y, 1.0f, 1e-4f) << "at the member's first child";
    }
    for (size_t i = 0; i < static_cast<size_t>(c.dead); ++i) {
        auto* m = dead->transform().child(i)->gameObject().getComponent<engine::CapsuleCollider>();
        EXPECT_FALSE(m->enabled()) << "a dead member touches nothing more";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FiveMembersCross,
    ::testing::Values(CrossingCase{"HazardKillsEach", Piece::Hazard, false, 5, false, 5, 0, 5, 0},
                      CrossingCase{"BoostSmashesHazardOnTheFirst", Piece::Hazard, true, 0, true, 0, 1, 0, 1},
                      CrossingCase{"HoleKillsOnFoot", Piece::Hole, false, 5, false, 5, 0, 5, 0},
                      CrossingCase{"HoleDuringBoostDoesNothing", Piece::Hole, true, 0, false, 0, 0, 0, 0},
                      CrossingCase{"BearTrapStaysArmed", Piece::BearTrap, false, 5, false, 5, 0, 5, 0},
                      CrossingCase{"BoostSmashesBearTrap", Piece::BearTrap, true, 0, true, 0, 1, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A waiting ally beside the track: hazards take it, the bear trap does not.
struct WaitingAllyCase {
    const char* name;
    Piece piece;
    bool dies;
};

class WaitingAlly : public TrackFixture, public ::testing::WithParamInterface<WaitingAllyCase> {};

// The ally starts at z = 4, clear of the piece, and is moved onto it after the first frame, so the
// contact begins during the test. It then stays there for three frames and must still give no more
// than one death sound.
TEST_P(WaitingAlly, OnAPiece) {
    const WaitingAllyCase& c = GetParam();
    buildCrowd(1);
    auto* trigger = piece("trigger");
    if (c.piece == Piece::BearTrap)
        trigger->addComponent<obsBearTrap>();
    else
        trigger->addComponent<eventObstacles>();
    trigger->setActive(true);
    auto* ally = w().createObject("ally");
    ally->setTag("allyPlayer");
    ally->transform().setPosition({0, 0, 4});
    ally->addComponent<engine::Rigidbody>()->isKinematic = true;
    auto* waiting = ally->addComponent<allyPlayer>();
    waiting->capsule = capsule(*ally);
    waiting->capsule->isTrigger = true;
    frames(1);
    sounds();

    ally->transform().setPosition({0, 0, 0});
    frames(3);

    EXPECT_EQ(ally->transform().parent() == &dead->transform(), c.dies);
    EXPECT_EQ(waiting->isDied, c.dies) << "the ally plays its own death";
    EXPECT_EQ(countOf(sounds(), kDeath), c.dies ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, WaitingAlly,
                         ::testing::Values(WaitingAllyCase{"DiesOnAHazard", Piece::Hazard, true},
                                           WaitingAllyCase{"BearTrapIgnoresIt", Piece::BearTrap, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackFixture, BearTrapSnapsItsJawsOnTheVictim) {
    buildCrowd(1);
    // Rest comes first and is the state expected at the start. The flap trigger leads to Snap from
    // any state, and no transition leads back to Rest, so the result can still be read some time
    // after the bite.
    auto controller = engine::AnimatorController::fromText(
        R"({"parameters": [{"name": "flap", "type": "trigger"}], "states": [{"name": "Rest", "pose": "rest"},
            {"name": "Snap", "pose": "rest"}], "transitions": [{"from": "any", "to": "Snap", "when": [{"param": "flap"}]}]})",
        "test");
    ASSERT_TRUE(controller);
    auto* trigger = piece("trap");
    auto* trap = trigger->addComponent<obsBearTrap>();
    auto* jaws = trigger->addComponent<engine::Animator>();
    jaws->setController(controller);
    trap->aniFlap = jaws;
    trigger->setActive(true);
    frames(1);
    EXPECT_TRUE(jaws->isInState("Rest"));
    walk(0.4);
    EXPECT_EQ(deadCount(), 1u);
    EXPECT_TRUE(jaws->isInState("Snap"));
}

// Boost pads: the first member takes the pad (its parent model goes), starts
// the boost and plays the boost sound; both pad components behave so.
template <class Pad>
void boostPadTaken(TrackFixture& f) {
    f.buildCrowd(3);
    auto* model = f.inactive("padModel");
    f.piece("padTrigger", {3, 1, 1}, model)->addComponent<Pad>();
    // Child 0 is the pad's trigger, the one object placed under the model. It has to be active
    // itself before activating the model can bring the pad to life.
    model->transform().child(0)->gameObject().setActive(true);
    model->setActive(true);
    f.frames(1);
    f.sounds();
    f.walk(0.4);
    EXPECT_TRUE(f.run->isFlash);
    EXPECT_FLOAT_EQ(f.run->speedRun, 20.0f);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_EQ(f.countOf(f.sounds(), "audioSourceInGame/audioClipFlash/play"), 1) << "one use";
    EXPECT_EQ(f.deadCount(), 0u);
}

TEST_F(TrackFixture, BoostPadStartsTheBoostOnce) { boostPadTaken<flashMap>(*this); }
TEST_F(TrackFixture, ObstacleBoostPadStartsTheBoostOnce) { boostPadTaken<eventObstaclesFlash>(*this); }

// The pads lie at z = 0 and z = 6, close enough to reach the second while the first boost runs. If
// the second pad started the time again, the boost would still be on 2.05 seconds after the first.
TEST_F(TrackFixture, ASecondBoostPadDoesNotStretchTheBoost) {
    buildCrowd(1);
    std::vector<engine::GameObject*> pads;
    for (float z : {0.0f, 6.0f}) {
        auto* model = inactive("pad");
        model->transform().setPosition({0, 0, z});
        piece("trigger", {3, 1, 1}, model)->addComponent<flashMap>();
        model->transform().child(0)->gameObject().setActive(true);
        model->setActive(true);
        pads.push_back(model);
    }
    frames(1);
    while (!run->isFlash && w().time() < 2) walk(1.0 / 60);
    // Read up to one frame after the real start. The checks at 1.95 and 2.05 seconds leave 0.05 on
    // each side, three frames of 1/60, which covers that.
    const double boostStart = w().time();
    while (pads[1]->activeSelf() && w().time() < 3) walk(1.0 / 60);
    ASSERT_FALSE(pads[1]->activeSelf()) << "the second pad was taken during the boost";
    while (w().time() < boostStart + 1.95) walk(1.0 / 60);
    EXPECT_TRUE(run->isFlash);
    while (w().time() < boostStart + 2.05) walk(1.0 / 60);
    EXPECT_FALSE(run->isFlash) << "the first end still ends the boost at its time";
}

TEST_F(TrackFixture, JumpPadThrowsEveryMemberThatCrossesIt) {
    buildCrowd(3);
    buildPlayer();
    // The player character leads the file; the others are plain members.
    player->gameObject().setTag("Player");
    player->transform().setParent(&crowd->transform());
    // Set after the parent, so the offset counts from the crowd.
    player->transform().setLocalPosition({0, 0, -1});
    player->capsule = capsule(player->gameObject());
    auto* pad = piece("pad");
    pad->addComponent<eventObstaclesJump>();
    pad->setActive(true);
    frames(1);
    sounds();
    // Short enough to catch the player in mid-air. The longer walk below brings the other three
    // over the pad, which makes four sounds with the player's.
    walk(0.2);
    EXPECT_GT(player->transform().position().y, 0.5f) << "the player is in the air";
    walk(1.0);
    EXPECT_EQ(countOf(sounds(), kSnap), 4) << "the pad stays for every member";
    EXPECT_EQ(deadCount(), 0u);
}

} // namespace
