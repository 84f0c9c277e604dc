/*
 * Follows an ally from waiting ahead of the crowd through joining on contact, taking a battle
 * slot, jumping and dying. Where a single rule is at stake the tests call the component's methods
 * directly; where physics or timers matter they step frames. A join shows in the ally's flag, its
 * parent and the sound log. Reading that log also empties it, so a bare sounds() call discards
 * whatever was recorded before the action under test.
 */
#include "game/CombatFixture.h"

namespace {

using ::testing::ElementsAre;

class Ally : public CombatFixture {};

TEST_F(Ally, JoinsOnAPlayerContactAheadOfTheCrowdWithTheSoundAndThePlayersSkin) {
    infoPlayer::skinSelect = 2;
    auto* a = ally({1, 0, 6});
    // Taken in world space, because the join changes the parent and with it what a local position
    // means.
    const engine::Vec3 where = a->transform().position();
    a->onTriggerEnter(*player->getComponent<engine::Collider>());
    EXPECT_TRUE(a->isAllyPlayer);
    EXPECT_EQ(a->gameObject().tag(), "Player");
    EXPECT_FALSE(a->capsule->isTrigger);
    ASSERT_EQ(crowd->transform().childCount(), 2u);
    EXPECT_EQ(crowd->transform().child(0), &a->transform()) << "the newcomer is child 0";
    EXPECT_NEAR(glm::length(a->transform().position() - where), 0.0f, 1e-4f) << "it keeps its place";
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audioClipConnectAllies/play"));
    EXPECT_EQ(a->gameObject().transform().find("Body")->gameObject().getComponent<engine::MeshRenderer>()->material,
              "skinGreen");
}

// The name becomes part of the test's name, so it must stay unique once its spaces are removed.
// The last field is the expected answer for both the flag and the parent.
struct JoinCase {
    const char* name;
    const char* otherTag;
    bool allyDead;
    bool joins;
};

class AllyJoin : public Ally, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(AllyJoin, OnlyACrowdMemberRecruitsALivingWaitingAlly) {
    const auto& c = GetParam();
    auto* a = ally({0, 0, 6});
    // The other body is a child of the crowd in all three rows, so its tag alone tells a member
    // from another waiting ally.
    auto* other = w().createObject("other", &crowd->transform());
    other->setTag(c.otherTag);
    auto* body = other->addComponent<engine::CapsuleCollider>();
    if (c.allyDead) a->eventDied();
    a->onTriggerEnter(*body);
    EXPECT_EQ(a->isAllyPlayer, c.joins);
    EXPECT_EQ(a->transform().parent() == &crowd->transform(), c.joins);
}

INSTANTIATE_TEST_SUITE_P(Table, AllyJoin,
                         ::testing::Values(JoinCase{"crowd member", "Player", false, true},
                                           JoinCase{"another waiting ally", "allyPlayer", false, false},
                                           JoinCase{"dead ally", "Player", true, false}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names: "crowd member" becomes "crowdmember".
                             std::string n = info.param.name;
                             std::erase(n, ' ');
                             return n;
                         });

TEST_F(Ally, JoinsOnceWhenTwoMembersTouchItInOneStep) {
    // Two crowd members run into the waiting ally in the same physics step.
    auto* second = content().instantiate("Prefabs/Player", &crowd->transform());
    second->getComponent<playerManager>()->setEnabled(false);
    second->transform().setLocalPosition({0.5f, 0, 0});
    auto* a = ally({0.25f, 0, 3});
    frames(1);
    sounds();
    // Moving the carrier brings both members level with the ally at z 3, where the ally's x of
    // 0.25 is a quarter unit from the copy at 0.5.
    carrier->transform().setLocalPosition({0, 0, 3});
    frames(2);
    EXPECT_TRUE(a->isAllyPlayer);
    EXPECT_EQ(crowd->transform().child(0), &a->transform());
    // Player, copy and ally. A second join would leave this count at 3, since a transform has one
    // parent, so the sound log below is what exposes it.
    EXPECT_EQ(crowd->transform().childCount(), 3u);
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audioClipConnectAllies/play")) << "one join, one sound";
}

TEST_F(Ally, AGroupJoiningTogetherIsHeardAsWholeSoundsNotRestartedOnes) {
    // Five allies touched in one step; the join sound (one second here) plays once, to its end.
    std::vector<allyPlayer*> group;
    for (int i = 0; i < 5; ++i) group.push_back(ally({-1.0f + 0.5f * static_cast<float>(i), 0, 6}, "ally" + std::to_string(i)));
    frames(1);
    sounds();
    for (auto* a : group) a->onTriggerEnter(*player->getComponent<engine::Collider>());
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audioClipConnectAllies/play"));
    auto* channel = sound->getAudioSource(typeAudioSource::audioSourceInGame);
    seconds(0.5);
    EXPECT_TRUE(channel->isPlaying()) << "not cut short by the later joins";

    // Another event on the channel still cuts in, and a join after it is heard again.
    sound->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipKey);
    // Only half of the join sound's second has passed, yet this join is heard, because the key
    // sound has taken the channel in between.
    ally({0, 0, 8}, "late")->onTriggerEnter(*player->getComponent<engine::Collider>());
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audioClipKey/play", "audioSourceInGame/audioClipConnectAllies/play"));
    // Longer than the one-second clip, so the channel is free again.
    seconds(1.1);
    ally({0, 0, 9}, "later")->onTriggerEnter(*player->getComponent<engine::Collider>());
    EXPECT_THAT(sounds(), ElementsAre("audioSourceInGame/audioClipConnectAllies/play")) << "the first blip has ended";
}

TEST_F(Ally, DiesOutOfTheCrowdAndLeavesTheCrowdsActions) {
    auto* a = joined({1, 0, 0});
    ASSERT_EQ(crowd->transform().childCount(), 2u);
    run->isBattle = true;
    castleManager* castle = w().createObject("castle", &levelRoot->transform())->addComponent<castleManager>();
    // Set by hand so that the formation call below finds a castle and subscribes the ally; the
    // count of 2 depends on it.
    castleManager::instance = castle;
    a->moveSetUpBattle({0, 0, 2});
    EXPECT_EQ(player->actionAniWin.size(), 2u);
    a->eventDied();
    EXPECT_TRUE(ani(*a).getBool("died"));
    EXPECT_FALSE(a->capsule->enabled());
    EXPECT_EQ(a->transform().parent(), &dead->transform());
    EXPECT_EQ(crowd->transform().childCount(), 1u);
    // The two waits bracket the moment of hiding: still active at 0.9 s, gone by 1.1 s.
    seconds(0.9);
    EXPECT_TRUE(a->gameObject().activeSelf());
    seconds(0.2);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(player->actionAniWin.size(), 1u) << "an inactive ally never reacts";
    EXPECT_EQ(player->actionAniDance.size(), 1u);
}

TEST_F(Ally, FormationSubscribesOnlyWhereACastleOrAChestEndsTheLevel) {
    auto* a = joined({1, 0, 0});
    a->moveSetUpBattle({0, 0, 2});
    // The one entry is there without the ally. With a castle in place the same call makes it two.
    EXPECT_EQ(player->actionAniWin.size(), 1u);
    EXPECT_EQ(player->actionAniDance.size(), 1u);
}

TEST_F(Ally, ADeadAllyIsWonButDoesNotAdvance) {
    auto* a = joined({1, 0, 0});
    castleManager::instance = w().createObject("castle", &levelRoot->transform())->addComponent<castleManager>();
    a->moveSetUpBattle({0, 0, 2});
    frames(2); // in its slot
    a->eventDied();
    const engine::Vec3 at = a->transform().position();
    // Invoked with no frame after the death, so the ally has not been hidden yet and still hears
    // the win.
    player->actionAniWin.invoke();
    EXPECT_TRUE(a->isWin);
    EXPECT_FALSE(a->isInvoking("destroyCastle"));
    seconds(4);
    EXPECT_NEAR(glm::length(a->transform().position() - at), 0.0f, 1e-4f) << "no advance";
}

TEST_F(Ally, JumpsLikeThePlayer) {
    auto* a = joined({1, 0, 0});
    a->stateJump();
    // Samples the arc twice: close to its height of 7 at 0.42 s, and back on the ground by 0.97 s.
    seconds(0.42);
    EXPECT_NEAR(a->transform().position().y, 7.0f, 0.3f);
    seconds(0.55);
    EXPECT_NEAR(a->transform().position().y, 0.0f, 1e-3f);
}

} // namespace
