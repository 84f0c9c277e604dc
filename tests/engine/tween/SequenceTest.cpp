/*
 * Builds sequences on small objects, steps the world to chosen moments and checks where the
 * objects are, when callbacks ran and whether the sequence is still active. Items are added before
 * the first step, and the calls to run() add up to the sequence's age. Positions checked part-way
 * fall in items with linear easing, so the expected value is a plain proportion of the item's
 * time. The later tests cover loops, nesting, destroyed targets, rewinding and tweens that are
 * already running.
 */
#include "TweenFixture.h"

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;

namespace {

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacks) {
    auto* a = make("a");
    auto* b = make("b");
    auto* c = make("c");
    auto* d = make("d");
    std::vector<std::pair<const char*, double>> log;
    // The returned callback copies the pointer what, because the parameter is gone by the time it
    // runs. It reads world.time() at the call, so the log holds the moment of firing.
    auto note = [&](const char* what) { return [&log, this, what] { log.emplace_back(what, world.time()); }; };

    Sequence s = Sequence::create(world);
    // a fills 0 to 1 s and b shares its start. c follows from 1 to 1.5 s, while d runs from 0.25
    // to 0.75 s without lengthening anything. The callback sits at 1.5 s and the interval moves
    // the end to 2 s.
    s.append(Tween::localMove(a->transform(), Vec3(1, 0, 0), 1.0f).setEase(Ease::Linear).onComplete(note("a")))
        .join(Tween::localMove(b->transform(), Vec3(1, 0, 0), 0.5f).setEase(Ease::Linear).onComplete(note("b")))
        .append(Tween::localMove(c->transform(), Vec3(1, 0, 0), 0.5f).setEase(Ease::Linear).onComplete(note("c")))
        .insert(0.25f, Tween::localMove(d->transform(), Vec3(1, 0, 0), 0.5f).setEase(Ease::Linear))
        .appendCallback(note("callback"))
        .appendInterval(0.5f);
    s.onComplete(note("sequence"));
    EXPECT_FLOAT_EQ(s.timelineDuration(), 2.0f);

    run(0.5);
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b->transform().localPosition().x, 1.0f, 1e-4f); // joined a: started with it
    EXPECT_NEAR(c->transform().localPosition().x, 0.0f, 1e-4f); // waits for a
    EXPECT_NEAR(d->transform().localPosition().x, 0.5f, 1e-4f); // inserted at 0.25
    // The clock is now at 1.25 s, a quarter second into c's half second.
    run(0.75);
    EXPECT_NEAR(c->transform().localPosition().x, 0.5f, 1e-4f);
    run(0.75);

    // Order follows time and not the order of adding, so b comes before a. c and the callback fall
    // on the same moment, 1.5 s, and must keep the order in which they were appended.
    std::vector<std::pair<std::string, double>> want = {{"b", 0.5}, {"a", 1.0}, {"c", 1.5}, {"callback", 1.5}, {"sequence", 2.0}};
    ASSERT_EQ(log.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(log[k].first, want[k].first);
        EXPECT_NEAR(log[k].second, want[k].second, 1e-9) << log[k].first;
    }
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, SequenceItemTakesItsEndPointsWhenItStarts) {
    // A coin: burst to a point, then fly from wherever it got to.
    auto* coin = make("coin");
    Sequence s = Sequence::create(world);
    s.append(Tween::moveTo(coin->transform(), Vec3(2, 2, 0), 0.5f).setEase(Ease::OutBack))
        .append(Tween::moveTo(coin->transform(), Vec3(10, 2, 0), 1.0f).setEase(Ease::Linear));
    // The flight is 0.5 s into its 1 s, so x = 2 + 8 * 0.5 = 6. Had the start been read when the
    // item was appended, the coin would be at (5, 1).
    run(1.0);
    expectVec(coin->transform().position(), Vec3(6, 2, 0)); // half way from (2, 2), not from the origin
    run(0.5);
    expectVec(coin->transform().position(), Vec3(10, 2, 0));
}

TEST_F(TweenTest, SequenceDelayAndItemDelaysAddUp) {
    auto* a = make("a");
    Sequence s = Sequence::create(world);
    s.append(Tween::localMove(a->transform(), Vec3(1, 0, 0), 1.0f).setDelay(0.5f).setEase(Ease::Linear));
    // The sequence waits 1 s and the item another 0.5 s, so the move runs from 1.5 to 2.5 s.
    s.setDelay(1.0f);
    run(1.5);
    EXPECT_NEAR(a->transform().localPosition().x, 0.0f, 1e-6f);
    run(0.5);
    EXPECT_NEAR(a->transform().localPosition().x, 0.5f, 1e-4f);
    run(0.5);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, RestartingSequencePutsItsItemsBackEachLoop) {
    auto* a = make("a");
    int calls = 0;
    Sequence s = Sequence::create(world);
    s.append(Tween::localMove(a->transform(), Vec3(1, 0, 0), 0.5f).setEase(Ease::Linear))
        .append(Tween::localMove(a->transform(), Vec3(1, 1, 0), 0.5f).setEase(Ease::Linear))
        .appendCallback([&] { ++calls; });
    s.setLoops(3, LoopType::Restart);
    run(1.25); // loop 2, a quarter in
    // One loop lasts 1 s, so this is 0.25 s into the first item again. y must be 0 here: the
    // second item's 1 from the previous loop has been undone.
    expectVec(a->transform().localPosition(), Vec3(0.5f, 0, 0));
    run(1.75);
    expectVec(a->transform().localPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, YoyoSequencePlaysItsTimelineBackwards) {
    auto* a = make("a");
    Sequence s = Sequence::create(world);
    s.append(Tween::localMove(a->transform(), Vec3(2, 0, 0), 1.0f).setEase(Ease::Linear))
        .append(Tween::localMove(a->transform(), Vec3(2, 2, 0), 1.0f).setEase(Ease::Linear));
    s.setLoops(2, LoopType::Yoyo);
    // The timeline is 2 s long and runs backwards from 2 to 4 s. At 2.5 s it stands at 1.5, half
    // way through the second item; at 3.5 s it stands at 0.5, half way through the first.
    run(2.5);
    expectVec(a->transform().localPosition(), Vec3(2, 1, 0));
    run(1.0);
    expectVec(a->transform().localPosition(), Vec3(1, 0, 0));
    run(0.5);
    expectVec(a->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FALSE(s.isActive());
}

TEST_F(TweenTest, NestedSequenceRunsInsideItsSlot) {
    auto* a = make("a");
    auto* b = make("b");
    Sequence inner = Sequence::create(world);
    inner.append(Tween::localMove(b->transform(), Vec3(1, 0, 0), 0.5f).setEase(Ease::Linear)).appendInterval(0.5f);
    Sequence outer = Sequence::create(world);
    // The inner sequence counts with its full 1 s, trailing interval included, so its slot is 1 to
    // 2 s. At 1.25 s b is 0.25 s into its half-second move.
    outer.append(Tween::localMove(a->transform(), Vec3(1, 0, 0), 1.0f).setEase(Ease::Linear)).append(inner);
    EXPECT_FLOAT_EQ(outer.timelineDuration(), 2.0f);
    run(1.25);
    EXPECT_NEAR(b->transform().localPosition().x, 0.5f, 1e-4f);
    run(0.75);
    EXPECT_FALSE(outer.isActive());
}

TEST_F(TweenTest, SequenceItemOfADestroyedObjectIsSkippedTheRestPlays) {
    auto* coin = make("coin");
    auto* other = make("other");
    bool done = false;
    Sequence s = Sequence::create(world);
    s.append(Tween::localMove(coin->transform(), Vec3(1, 0, 0), 1.0f))
        .join(Tween::localMove(other->transform(), Vec3(1, 0, 0), 1.0f))
        .onComplete([&] { done = true; });
    // The coin is lost while both items are running. The sequence must still carry the other item
    // to its end at 1 s and report completion.
    run(0.25);
    world.destroy(coin);
    run(1.0);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RewindOfASequencePutsEveryItemBack) {
    auto* a = make("a");
    Sequence s = Sequence::create(world);
    s.append(Tween::localMove(a->transform(), Vec3(1, 0, 0), 0.5f))
        .append(Tween::localMove(a->transform(), Vec3(1, 1, 0), 0.5f))
        .setTarget(a);
    run(0.75);
    // The sequence is found through the target set on it and counts as one, although it holds two
    // items. At 0.75 s both items have moved a, so both must be undone to get back to the origin.
    EXPECT_EQ(Tween::rewindTweensOf(*a), 1);
    expectVec(a->transform().localPosition(), Vec3(0, 0, 0));
    s.play();
    run(1.0);
    expectVec(a->transform().localPosition(), Vec3(1, 1, 0));
}

TEST_F(TweenTest, StartedTweensCannotJoinASequence) {
    auto* a = make("a");
    Tween t = Tween::localMove(a->transform(), Vec3(1, 0, 0), 1.0f);
    run(0.25);
    Sequence s = Sequence::create(world);
    // The tween has been running for 0.25 s, so it is refused: the timeline keeps its zero length
    // and the tween goes on by itself to its own end.
    s.append(t);
    EXPECT_FLOAT_EQ(s.timelineDuration(), 0.0f);
    run(1.0);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 1.0f); // still its own
}

} // namespace
