// The number over the crowd: the live count through joins and losses, over
// the members' middle, popping on each change, and only while the run shows.
#include "game/RunFixture.h"
#include "game/run/crowdCounter.h"

namespace {

class CrowdCounter : public RunFixture {
public:
    crowdCounter* counter = nullptr;
    engine::GameObject* pill = nullptr;
    engine::Text* label = nullptr;

    // Starts with three members at x 0, 2 and 4, so the middle is at x 2, and shows the play
    // panel, without which the counter stays hidden.
    void SetUp() override {
        RunFixture::SetUp();
        buildPanels();
        buildLevel(3);
        for (size_t i = 0; i < crowd->transform().childCount(); ++i)
            crowd->transform().child(i)->setPosition({static_cast<float>(i) * 2.0f, 0, 10}); // x 0, 2, 4
        auto* o = inactive("counter");
        counter = o->addComponent<crowdCounter>();
        // The pill is a child of the counter's object, so hiding it leaves the counter itself
        // active and able to show it again later.
        pill = w().createObject("pill", &o->transform());
        label = w().createObject("count", &pill->transform())->addComponent<engine::Text>();
        counter->pill = pill;
        counter->txtCount = label;
        counter->height = 2;
        o->setActive(true);
        panels->showHidePanel(panelType::PanelPlayGame);
        frames(1);
    }
    // Being a child of the crowd is enough to be counted. The position is set after parenting and
    // is in world space.
    void join(float x) {
        w().createObject("joined", &crowd->transform())->transform().setPosition({x, 0, 10});
    }
    // Moves the first member under the dead group, which takes it out of the count without running
    // any death code.
    void fall() { crowd->transform().child(0)->setParent(&dead->transform()); }
};

// The steps build on each other: 3, 5, 4, 4, 1. In the third one a join and a fall cancel out, so
// the total stays right even when the members change.
TEST_F(CrowdCounter, ShowsTheLiveCountThroughJoinsAndLosses) {
    EXPECT_EQ(label->text, "3");
    EXPECT_TRUE(pill->activeSelf());
    const struct {
        const char* what;
        void (*change)(CrowdCounter&);
        int count;
    } steps[] = {
        {"two allies join", [](CrowdCounter& t) { t.join(6); t.join(8); }, 5},
        {"one falls", [](CrowdCounter& t) { t.fall(); }, 4},
        {"a join and a fall in one frame", [](CrowdCounter& t) { t.join(1); t.fall(); }, 4},
        {"three fall", [](CrowdCounter& t) { t.fall(); t.fall(); t.fall(); }, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(*this);
        frames(1);
        EXPECT_EQ(label->text, std::to_string(s.count));
        EXPECT_EQ(counter->shown(), run->crowdCount());
    }
}

TEST_F(CrowdCounter, FollowsTheMiddleAndPopsOnAChange) {
    EXPECT_NEAR(counter->transform().position().x, 2.0f, 1e-4f) << "members at x 0, 2 and 4";
    EXPECT_NEAR(counter->transform().position().y, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pill->transform().localScale().x, 1.0f) << "no pop when it first shows";
    // Moving the parent carries its children from 0, 2 and 4 to 10, 12 and 14, so the new member
    // joins at 16 to keep the spacing.
    crowd->transform().setPosition({10, 0, 0});
    join(6 + 10);
    frames(1);
    EXPECT_NEAR(counter->transform().position().x, 13.0f, 1e-4f) << "(10 + 12 + 14 + 16) / 4";
    EXPECT_GT(pill->transform().localScale().x, 1.1f) << "popped";
    // Half a second is enough for the pop to settle back to normal size.
    seconds(0.5);
    EXPECT_NEAR(pill->transform().localScale().x, 1.0f, 1e-4f);
}

// Covers both reasons to hide: another panel is showing, or the crowd is empty. In the second case
// shown() gives -1, not 0.
TEST_F(CrowdCounter, HidesWithNoCrowdAndOffTheRun) {
    panels->showHidePanel(panelType::PanelWin);
    frames(1);
    EXPECT_FALSE(pill->activeSelf()) << "the result panel shows its own figures";
    panels->showHidePanel(panelType::PanelPlayGame);
    frames(1);
    EXPECT_TRUE(pill->activeSelf());
    fall();
    fall();
    fall();
    frames(1);
    EXPECT_FALSE(pill->activeSelf()) << "no crowd, no number";
    EXPECT_EQ(counter->shown(), -1);
}

} // namespace
