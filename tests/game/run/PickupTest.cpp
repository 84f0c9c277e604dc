/*
 * Builds keys, gift boxes and bonus coins as small object trees, runs a crowd through them and
 * checks what is counted, saved, shown and played. Whether a pickup is offered depends on
 * infoPlayer::level, which is zero-based, and on a saved mark per level number, so the level is
 * set before a pickup is built. Taking a key or box writes that mark, and the tests then build
 * another pickup to see whether it is offered. Coins instead add to the static
 * GameBonusManager::allCointGet, which the manager resets when it is activated.
 */
#include "TrackFixture.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "game/run/GameBonusManager.h"
#include "game/run/cointBonus.h"
#include "game/run/eventKey.h"
#include "game/run/giftBox.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

// A key or a gift box as the prefabs build them: a holder (`parent`) with
// the pickup (trigger, glow) and, beside it, the burst.
template <class Pickup>
struct PickupParts {
    engine::GameObject* holder = nullptr;
    engine::GameObject* body = nullptr;
    Pickup* pickup = nullptr;
    engine::ParticleEmitter* glow = nullptr;
    // A child of the holder and not of the body, so it can play on when the body is hidden.
    engine::ParticleEmitter* burst = nullptr;
};

// Pickup is the component under test, eventKey or giftBox; both have the hightLight,
// hightLightLoop and parent fields filled here. The returned pointers refer to objects made in the
// fixture's world.
template <class Pickup>
PickupParts<Pickup> buildPickup(TrackFixture& f, const std::string& name) {
    PickupParts<Pickup> p;
    p.holder = f.inactive(name);
    p.body = f.piece(name + "Body", {1.6f, 2, 1.2f}, p.holder);
    // The word template is required because the type of p depends on Pickup; without it the
    // compiler reads the angle bracket as less-than.
    p.pickup = p.body->template addComponent<Pickup>();
    engine::GameObject* glowObject = f.w().createObject("glow", &p.body->transform());
    p.glow = glowObject->addComponent<engine::ParticleEmitter>();
    p.glow->looping = true;
    // With automatic play off, a playing glow shows that the pickup itself started it.
    p.glow->playOnAwake = false;
    engine::GameObject* burstObject = f.w().createObject("burst", &p.holder->transform());
    p.burst = burstObject->addComponent<engine::ParticleEmitter>();
    p.burst->playOnAwake = false;
    p.pickup->hightLight = p.burst;
    p.pickup->hightLightLoop = p.glow;
    p.pickup->parent = p.holder;
    p.body->setActive(true);
    // The holder goes active last, when the pickup has all its references.
    p.holder->setActive(true);
    return p;
}

// Which level numbers offer a key and a gift box.
struct OfferCase {
    // One-based, as players see it; infoPlayer::level holds one less.
    int levelNumber;
    bool key;
    bool box;
};

class Offers : public TrackFixture, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offers, ByLevelNumber) {
    const OfferCase& c = GetParam();
    infoPlayer::level = c.levelNumber - 1;
    buildCrowd(1);
    auto key = buildPickup<eventKey>(*this, "key");
    auto box = buildPickup<giftBox>(*this, "box");
    frames(1);
    // An offer that is refused hides the whole holder, not only the body, and its glow must not
    // play either.
    EXPECT_EQ(key.holder->activeSelf(), c.key);
    EXPECT_EQ(key.glow->isPlaying(), c.key);
    EXPECT_EQ(box.holder->activeSelf(), c.box);
    EXPECT_EQ(box.glow->isPlaying(), c.box);
}

// Level 2 offers a key but no box, so the two offers have to be decided separately.
INSTANTIATE_TEST_SUITE_P(Table, Offers,
                         ::testing::Values(OfferCase{1, false, false}, OfferCase{2, true, false}, OfferCase{3, false, false},
                                           OfferCase{4, true, true}, OfferCase{5, true, true}, OfferCase{8, true, true},
                                           OfferCase{15, true, true}, OfferCase{16, true, true}, OfferCase{21, false, false}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.levelNumber); });

class Pickups : public TrackFixture {};

TEST_F(Pickups, AKeyTakenOnceIsGoneForThatLevelNumberAndKeptAfterALoss) {
    infoPlayer::level = 1; // level 2
    engine::Prefs::setInt("key", 1);
    // The saved count and the one in memory start out equal, and both must move from 1 to 2.
    infoPlayer::key = 1;
    // The HUD's three key slots.
    auto* hudObject = inactive("hud");
    auto* hud = hudObject->addComponent<eventPanelGamePlay>();
    auto* slots = w().createObject("slots", &hudObject->transform());
    // Slots are found by child order: the second key lights child 1.
    for (int i = 0; i < 3; ++i) w().createObject("slot", &slots->transform())->addComponent<engine::Image>();
    hud->parentKey = slots;
    hud->sprKeyOpen.name = "open";
    hud->sprKeyLock.name = "lock";
    hudObject->setActive(true);
    buildCrowd(1);
    auto key = buildPickup<eventKey>(*this, "key");
    frames(1);
    sounds();
    walk(0.4);

    EXPECT_EQ(infoPlayer::key, 2);
    EXPECT_EQ(engine::Prefs::getInt("key"), 2);
    // The mark carries the one-based number: level 1 in memory is saved as KeyLevel2.
    EXPECT_EQ(engine::Prefs::getInt("KeyLevel2"), 1);
    EXPECT_FALSE(key.body->activeSelf());
    EXPECT_TRUE(key.burst->isAlive()) << "the burst outlives the key";
    EXPECT_EQ(slots->transform().child(1)->gameObject().getComponent<engine::Image>()->sprite.name, "open")
        << "the second slot lights up";
    EXPECT_EQ(countOf(sounds(), "audioSourceInGame/audioClipKey/play"), 1);

    // Lost; the same level is built again.
    key.holder->setActive(false);
    // A fresh key for the same level number finds the mark and hides its holder, while the count
    // stays at 2.
    auto again = buildPickup<eventKey>(*this, "keyAgain");
    frames(1);
    EXPECT_FALSE(again.holder->activeSelf());
    EXPECT_EQ(infoPlayer::key, 2);
}

TEST_F(Pickups, AGiftBoxIsTakenOncePerLevelNumber) {
    infoPlayer::level = 3; // level 4
    buildCrowd(3);
    auto box = buildPickup<giftBox>(*this, "box");
    frames(1);
    sounds();
    walk(0.8);
    EXPECT_TRUE(run->isGiftBox);
    EXPECT_EQ(engine::Prefs::getInt("BoxLevel4"), 1);
    // Only the number just played is marked, which is why the box built for level 5 below is still
    // offered.
    EXPECT_EQ(engine::Prefs::getInt("BoxLevel5"), 0);
    EXPECT_FALSE(box.body->activeSelf());
    EXPECT_EQ(countOf(sounds(), "audioSourceInGame/audioClipBoxGift/play"), 1) << "three members, one box";

    infoPlayer::level = 4; // the next level number still offers its own
    auto next = buildPickup<giftBox>(*this, "next");
    frames(1);
    EXPECT_TRUE(next.holder->activeSelf());
}

TEST_F(Pickups, BonusCoinsCountOnTopOfTheBase) {
    power->cointGameBonus = 10;
    // A leftover different from the base, so the 10 expected below can only come from the
    // manager's activation.
    GameBonusManager::allCointGet = 99; // what an earlier bonus level left
    buildCrowd(2);
    auto* managerObject = inactive("bonus");
    managerObject->addComponent<GameBonusManager>();
    managerObject->setActive(true);
    EXPECT_EQ(GameBonusManager::allCointGet, 10);
    std::vector<engine::GameObject*> coins;
    for (int i = 0; i < 7; ++i) {
        auto* model = inactive("coin");
        // The line runs from z = 2.0 to z = 11.0 in steps of 1.5.
        model->transform().setPosition({0, 0, 2.0f + 1.5f * static_cast<float>(i)});
        // The trigger is a child of the model, yet it is the model that must vanish when the coin
        // is taken.
        piece("trigger", {1, 1, 1}, model)->addComponent<cointBonus>();
        model->transform().child(0)->gameObject().setActive(true);
        model->setActive(true);
        coins.push_back(model);
    }
    auto* aside = inactive("asideCoin");
    // Beside the line at x = 4, to show that a coin the crowd does not touch stays.
    aside->transform().setPosition({4, 0, 5});
    piece("trigger", {1, 1, 1}, aside)->addComponent<cointBonus>();
    aside->transform().child(0)->gameObject().setActive(true);
    aside->setActive(true);
    frames(1);
    sounds();
    walk(2.0); // both members run through the line
    // Base 10 plus seven coins. Counting each member's touch would give 24.
    EXPECT_EQ(GameBonusManager::allCointGet, 17);
    for (auto* c : coins) EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(aside->activeSelf());
    EXPECT_EQ(countOf(sounds(), "audioSourceInGame/audioClipCoinUp/play"), 7);

    // Hiding and showing the manager runs its activation again, which discards the 17.
    managerObject->setActive(false);
    managerObject->setActive(true);
    EXPECT_EQ(GameBonusManager::allCointGet, 10) << "each showing starts afresh at the base";
}

} // namespace
