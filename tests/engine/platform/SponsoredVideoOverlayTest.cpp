/*
 * Plays simulated adverts in a 540 by 960 world and checks the answer each one hands back. A test
 * starts an advert through the presenter, steps the world at 60 frames a second, and reads the
 * countdown text or clicks the close button by its path. Answers collect in a vector, so both
 * their order and a second answer to the same advert would show. The last test goes through the ad
 * service instead, which reaches the same overlay through the presenter it is given.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/DesktopAdPresenter.h"
#include "engine/platform/SponsoredVideoOverlay.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        world.system<Input>().setScreenSize(540, 960);
        world.system<Content>().setContentDir(BR_CONTENT_DIR); // its texts come from the string tables
        world.system<UiSystem>();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so 0.6 s gives 36 steps even if the
    // product lands just under 36.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.step(1.0 / 60);
    }
    // An empty result means the overlay is gone, so a comparison fails cleanly instead of
    // following a null pointer.
    std::string countdown() {
        GameObject* c = world.findIncludingInactive("SponsoredVideo/Countdown");
        return c ? c->getComponent<Text>()->text : "";
    }
    World world;
    DesktopAdPresenter presenter{world};
    std::vector<bool> answers;
    std::function<void(bool)> record = [this](bool completed) { answers.push_back(completed); };
};

TEST_F(Overlay, CountsDownAndCompletesWhenTheTimeIsUp) {
    presenter.begin(AdKind::Rewarded, 2.0, record);
    ASSERT_NE(presenter.overlay(), nullptr);
    EXPECT_GE(presenter.overlay()->getComponent<Canvas>()->sortingOrder, SponsoredVideoOverlay::kSortingOrder);
    run(0.5);
    // The countdown rounds up: 1.5 s left reads 2, and after the next second 0.5 s left reads 1.
    EXPECT_EQ(countdown(), "Reward in 2 s");
    run(1.0);
    EXPECT_EQ(countdown(), "Reward in 1 s");
    EXPECT_TRUE(answers.empty());
    run(0.6);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(world.findIncludingInactive("SponsoredVideo"), nullptr);
    // Running well past the end shows that a finished advert does not answer again.
    run(3);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Overlay, ClosingEarlyCompletesNothing) {
    presenter.begin(AdKind::Interstitial, 3.0, record);
    run(0.5);
    EXPECT_NE(countdown().find("3 s"), std::string::npos);
    std::string why;
    ASSERT_TRUE(world.system<UiSystem>().click("SponsoredVideo/BtnClose", why)) << why;
    run(0.1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    run(4);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Overlay, CoversTheGameSoPressesDoNotReachIt) {
    presenter.begin(AdKind::Rewarded, 5.0, record);
    run(0.1);
    GameObject* hit = world.system<UiSystem>().hitTest({270, 700});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->transform().isChildOf(&presenter.overlay()->transform()));
}

TEST_F(Overlay, ANewAdvertReplacesOneStillShowing) {
    presenter.begin(AdKind::Rewarded, 5.0, record);
    run(0.2);
    presenter.begin(AdKind::Rewarded, 1.0, record);
    // No frame has run since the second begin, so the replaced advert is answered false inside
    // that call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    run(1.2);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(Overlay, TheCountdownRunsOnRealTimeWhileTheGameIsSlowed) {
    // At scale 0 the game's own time stands still, so only a countdown on unscaled time can finish
    // in these 72 steps.
    world.setTimeScale(0.0);
    presenter.begin(AdKind::Rewarded, 1.0, record);
    run(1.2);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST(InteractiveAdverts, TheServiceAnswersWithWhatThePersonDid) {
    World world;
    world.system<Input>().setScreenSize(540, 960);
    ServiceSettings settings;
    settings.adOutcome = AdOutcome::Interactive;
    settings.rewardedSeconds = 1;
    auto& services = world.provide(std::make_unique<Services>(world, settings));
    services.setAdPresenter(std::make_unique<DesktopAdPresenter>(world));
    std::vector<bool> answers;
    services.ads().showRewarded([&](bool completed, std::string) { answers.push_back(completed); });
    // 80 steps are about 1.33 s, enough to outlast the one-second advert.
    for (int i = 0; i < 80; ++i) world.step(1.0 / 60);
    EXPECT_EQ(answers, std::vector<bool>{true});
    services.ads().showRewarded([&](bool completed, std::string) { answers.push_back(completed); });
    world.step(1.0 / 60);
    std::string why;
    ASSERT_TRUE(world.system<UiSystem>().click("SponsoredVideo/BtnClose", why)) << why;
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

} // namespace
