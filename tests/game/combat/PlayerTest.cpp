/*
 * Checks the player character by itself: its stored hat and skin, run animation, jump, dance,
 * death and reset. The fixture wires a player by hand from an animator, a collider, three hats and
 * a body, and leaves it inactive. Each test sets what it needs, activates the player and runs a
 * frame so that it can start, then changes flags or calls methods and reads the animator,
 * transforms and materials.
 */
#include "game/RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/view/MeshRenderer.h"

namespace {

class Player : public RunFixture {
public:
    engine::Animator* ani = nullptr;
    engine::GameObject* hats = nullptr;
    engine::MaterialSwitcher* skin = nullptr;
    engine::MeshRenderer* body = nullptr;

    void SetUp() override {
        RunFixture::SetUp();
        buildProfile();
        buildSound();
        buildCamera();
        buildLevel(0);
        // The player stays inactive while its components and fields are wired, so it does not
        // start with half of them missing.
        auto* o = inactive("player", crowd);
        player = o->addComponent<playerManager>();
        ani = o->addComponent<engine::Animator>();
        ani->setController(engine::AnimatorController::fromFile(BR_CONTENT_DIR "/anim/Character.json"));
        player->aniPlayer = ani;
        player->capsule = o->addComponent<engine::CapsuleCollider>();
        hats = w().createObject("hats", &o->transform());
        for (int i = 0; i < 3; ++i) w().createObject("hat" + std::to_string(i), &hats->transform());
        player->parentHat = hats;
        body = w().createObject("body", &o->transform())->addComponent<engine::MeshRenderer>();
        skin = o->addComponent<engine::MaterialSwitcher>();
        skin->renderers.push_back(body);
        player->skinnedMeshPlayer = skin;
        player->materialsSkins = {"skinDefault", "skinRed", "skinGold"};
    }
};

TEST_F(Player, WearsTheStoredHatAndSkinWhenItStarts) {
    // Both choices are stored before the activation, because the player reads them when it starts.
    infoPlayer::hatSelect = 2;
    infoPlayer::skinSelect = 1;
    player->gameObject().setActive(true);
    frames(1);
    EXPECT_FALSE(hats->transform().child(0)->gameObject().activeSelf());
    EXPECT_TRUE(hats->transform().child(2)->gameObject().activeSelf());
    EXPECT_EQ(body->material, "skinRed");
    player->updateHat(0);
    EXPECT_TRUE(hats->transform().child(0)->gameObject().activeSelf());
    EXPECT_FALSE(hats->transform().child(2)->gameObject().activeSelf());
    // Index 7 is past the three hats. No hat matches it, so all of them go dark, unlike
    // updateSkins below, which leaves the body as it was for an unknown index.
    player->updateHat(7);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(hats->transform().child(i)->gameObject().activeSelf()) << i;
    player->updateSkins(9); // no such skin: the body keeps its material
    EXPECT_EQ(body->material, "skinRed");
}

// One row gives four input flags, then the expected animator values. Speed is 1 while dragging or
// during a flash, otherwise -1. A lean needs the character to be running and exactly one steering
// flag set: left alone while not dragging gives no lean, and left with right cancel out.
struct RunAnimCase {
    bool flash, dragging, left, right;
    float speed;
    bool leanLeft, leanRight;
};

class RunAnimation : public Player, public ::testing::WithParamInterface<RunAnimCase> {};

TEST_P(RunAnimation, FollowsTheDragAndTheSteeringFlags) {
    const auto& c = GetParam();
    player->gameObject().setActive(true);
    frames(1);
    // The flags are set after the first frame, and one more frame lets the player read them and
    // update its animator.
    run->isFlash = c.flash;
    carrier->isRun = c.dragging;
    run->isMoveLeft = c.left;
    run->isMoveRight = c.right;
    frames(1);
    EXPECT_FLOAT_EQ(ani->getFloat("Speed"), c.speed);
    EXPECT_EQ(ani->getBool("isMoveLeft"), c.leanLeft);
    EXPECT_EQ(ani->getBool("isMoveRight"), c.leanRight);
}

INSTANTIATE_TEST_SUITE_P(Table, RunAnimation,
                         ::testing::Values(RunAnimCase{false, false, true, false, -1, false, false},
                                           RunAnimCase{false, true, false, false, 1, false, false},
                                           RunAnimCase{false, true, true, false, 1, true, false},
                                           RunAnimCase{false, true, false, true, 1, false, true},
                                           RunAnimCase{false, true, true, true, 1, false, false},
                                           RunAnimCase{true, false, false, true, 1, false, true}));

TEST_F(Player, TheRunAnimationRestsInBattleAndWhenDead) {
    player->gameObject().setActive(true);
    frames(1);
    // Dragging alone would give a Speed of 1, as the table above shows, so a value of -1 proves
    // that the battle flag holds the animation back.
    carrier->isRun = true;
    run->isBattle = true;
    frames(1);
    EXPECT_FLOAT_EQ(ani->getFloat("Speed"), -1) << "the default, untouched";
    // The battle flag is cleared first, so that isDied is the only thing left to keep Speed at -1.
    run->isBattle = false;
    player->isDied = true;
    frames(1);
    EXPECT_FLOAT_EQ(ani->getFloat("Speed"), -1);
}

TEST_F(Player, DeathLeavesTheCrowdAndHidesTheBodyASecondLater) {
    player->gameObject().setActive(true);
    frames(1);
    player->eventDied();
    EXPECT_TRUE(player->isDied);
    EXPECT_TRUE(ani->getBool("died"));
    EXPECT_FALSE(player->capsule->enabled());
    EXPECT_EQ(player->transform().parent(), &dead->transform());
    EXPECT_EQ(run->crowdCount(), 0);
    // The body is still shown 0.9 s after the death and hidden by 1.1 s.
    seconds(0.9);
    EXPECT_TRUE(player->gameObject().activeSelf());
    seconds(0.2);
    EXPECT_FALSE(player->gameObject().activeSelf());
}

TEST_F(Player, ResetMakesAFreshCharacterAndPutsTheCameraBack) {
    player->gameObject().setActive(true);
    frames(1);
    // Every value that resetState must restore is first moved away from its default. The jump and
    // the death are also begun here, because both leave timed work behind that the reset has to
    // cancel.
    rig->transform().setPosition({0, 0, 40});
    camera->transform().setLocalPosition({3, 3, 3});
    player->stateJump();
    frames(5);
    player->eventDied();
    player->capsule->isTrigger = true;
    player->isWin = true;
    player->indexEnemy = 4;
    frames(1);

    player->resetState();
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_EQ(player->transform().position(), engine::Vec3(0.0f));
    EXPECT_FALSE(player->isDied);
    EXPECT_FALSE(player->isWin);
    EXPECT_EQ(player->indexEnemy, 0);
    EXPECT_TRUE(player->capsule->enabled());
    EXPECT_FALSE(player->capsule->isTrigger);
    EXPECT_FALSE(ani->getBool("dance"));
    EXPECT_FALSE(ani->getBool("died"));
    EXPECT_EQ(player->transform().parent(), &dead->transform()) << "the reset leaves the parent";
    EXPECT_EQ(rig->transform().position(), engine::Vec3(0.0f));
    EXPECT_EQ(camera->transform().localPosition(), engine::Vec3(0, 12, -10));
    // Two seconds cover both leftovers: the hiding due about a second after the death, and the
    // rest of the jump, which lasts less than a second.
    seconds(2);
    EXPECT_TRUE(player->gameObject().activeSelf()) << "the death before the reset does not hide it later";
    EXPECT_FLOAT_EQ(player->transform().position().y, 0.0f) << "the jump before the reset does not go on";
}

TEST_F(Player, AJumpRisesToSevenAndComesBack) {
    player->gameObject().setActive(true);
    frames(1);
    player->stateJump();
    // Near the top at 0.4 s. The tolerance of 0.3 allows for a sample taken slightly off the peak,
    // while the landing, checked at 0.95 s, has to be exact.
    seconds(0.4);
    EXPECT_NEAR(player->transform().position().y, 7.0f, 0.3f);
    seconds(0.55);
    EXPECT_NEAR(player->transform().position().y, 0.0f, 1e-4);
}

TEST_F(Player, DancingTurnsItAround) {
    player->gameObject().setActive(true);
    frames(1);
    // Invoking the action, instead of calling a method, also shows that the player has subscribed
    // to it by the end of its first frame.
    player->actionAniDance.invoke();
    EXPECT_TRUE(ani->getBool("dance"));
    EXPECT_NEAR(player->transform().localEulerAngles().y, 180.0f, 1e-3);
}

} // namespace
