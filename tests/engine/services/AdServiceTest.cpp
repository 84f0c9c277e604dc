/*
 * Drives engine::Services through a real World, stepping frames by hand and reading back what was
 * answered, journaled and logged. The fixture provides a Services with a chosen ad outcome, and
 * its recording callback appends each answer together with the frame and thread it arrived on.
 * Rewarded answers are delivered by World::step, never by the request itself, so a test has to
 * step before it looks at the list. Later tests swap the ad presenter, or whole backends, for
 * fakes whose records are read after Services has taken ownership of them.
 */
#include <gtest/gtest.h>

#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace {

using engine::AdKind;
using engine::AdOutcome;

// One run of the rewarded callback. Frame and thread are captured when the callback runs, so
// timing can be checked after the step is over.
struct Answer {
    bool completed;
    std::string advertiser;
    uint64_t frame;
    std::thread::id thread;
};

// A world with its services set to one outcome, and a log of the answers.
struct Ads : ::testing::Test {
    engine::World world;
    std::vector<Answer> answers;

    // Can be called again within one test, as the first test does for each outcome; use the
    // reference from the latest call from then on.
    engine::Services& services(AdOutcome outcome) {
        engine::ServiceSettings s;
        s.adOutcome = outcome;
        return world.provide(std::make_unique<engine::Services>(world, s));
    }
    // The callback holds the fixture's pointer, so it must not run once the test object is gone.
    // It reads frameCount() when it runs, which gives the frame of the answer and not that of the
    // request.
    engine::AdService::RewardedCallback record() {
        return [this](bool completed, std::string advertiser) {
            answers.push_back({completed, std::move(advertiser), world.frameCount(), std::this_thread::get_id()});
        };
    }
};

TEST_F(Ads, ARewardedVideoAnswersOnTheNextFrameOnTheMainThread) {
    // The first element spells out std::pair so that the list's element type can be deduced; the
    // second, a bare braced pair, is then converted to it.
    for (auto [outcome, completed] : {std::pair{AdOutcome::Complete, true}, {AdOutcome::Cancel, false}}) {
        SCOPED_TRACE(completed);
        // Both rounds share the fixture's list, so without this the second round would count two
        // answers where one is expected.
        answers.clear();
        engine::Services& s = services(outcome);
        world.step(1.0 / 60);
        const uint64_t asked = world.frameCount();
        s.ads().showRewarded(record());
        EXPECT_TRUE(answers.empty()) << "never inside the call that asked";
        world.step(1.0 / 60);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].completed, completed);
        EXPECT_FALSE(answers[0].advertiser.empty());
        // If the count was 5 when the video was asked for, the answer must carry 6: the counter
        // has already advanced by the time callbacks run inside step().
        EXPECT_EQ(answers[0].frame, asked + 1);
        EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
        // A further frame shows that the delivered callback is not kept and run again.
        world.step(1.0 / 60);
        EXPECT_EQ(answers.size(), 1u) << "answered once";
        auto ads = s.journal().takeAds();
        ASSERT_EQ(ads.size(), 1u);
        // The whole text is compared, so key order counts: kind comes before completed, whereas
        // nlohmann's default object would sort completed first.
        EXPECT_EQ(engine::ServiceJournal::toJson(ads).dump(),
                  std::string(R"([{"kind":"rewarded","completed":)") + (completed ? "true" : "false") + "}]");
    }
}

TEST_F(Ads, ACancelledVideoChangesNothingElse) {
    engine::Services& s = services(AdOutcome::Cancel);
    // Loads an interstitial beforehand, so there is a ready state that the cancelled video could
    // disturb.
    s.ads().requestInterstitial();
    engine::Log::clear();
    s.ads().showRewarded(record());
    world.step(1.0 / 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].completed);
    EXPECT_TRUE(s.ads().isInterstitialReady());
    EXPECT_FALSE(s.ads().isShowing());
    EXPECT_TRUE(s.journal().takeAnalytics().empty());
    EXPECT_TRUE(s.journal().takeNotifications().empty());
    EXPECT_TRUE(s.journal().takeUrls().empty());
    EXPECT_TRUE(engine::Log::take().empty());
}

// Asks for a video in its first update and leaves the scene in the same frame.
struct AskAndLeave : engine::Component {
    std::function<void(engine::Component*)> ask;
    // The request goes out before destroy(), while the component is still a valid owner. Clearing
    // ask makes any later update return at once, so there is one request at most.
    void update() override {
        if (!ask) return;
        ask(this);
        ask = nullptr;
        destroy(&gameObject());
    }
};

TEST_F(Ads, AnAnswerForADestroyedAskerIsDropped) {
    engine::Services& s = services(AdOutcome::Complete);
    auto* asker = world.createObject("panel")->addComponent<AskAndLeave>();
    asker->ask = [&](engine::Component* self) { s.ads().showRewarded(record(), self); };
    // This step runs update(), which asks and then destroys the panel; the next one is where the
    // answer would arrive.
    world.step(1.0 / 60);
    world.step(1.0 / 60);
    EXPECT_TRUE(answers.empty());

    // Without an owner the answer always comes.
    s.ads().showRewarded(record());
    world.step(1.0 / 60);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(s.journal().takeAds().size(), 2u) << "both videos were still shown";
}

TEST_F(Ads, InterstitialsAreLoadedThenShownAndJournaled) {
    engine::Services& s = services(AdOutcome::Complete);
    EXPECT_FALSE(s.ads().isInterstitialReady());
    s.ads().requestInterstitial();
    // Ready straight after the request, with no step in between; showing it uses it up, so it has
    // to be requested again before the next one.
    EXPECT_TRUE(s.ads().isInterstitialReady());
    s.ads().showInterstitial();
    EXPECT_FALSE(s.ads().isInterstitialReady());
    world.step(1.0 / 60);
    EXPECT_EQ(engine::ServiceJournal::toJson(s.journal().takeAds()).dump(), R"([{"kind":"interstitial","completed":true}])");
}

// The desktop's overlay, driven by hand.
struct FakeOverlay : engine::AdPresenter {
    // Keeps done instead of calling it, which lets the test decide when the overlay closes, with
    // what result and how many times.
    struct Shown {
        AdKind kind;
        double seconds;
        std::function<void(bool)> done;
    };
    // Lives in the test, since the overlay itself is handed over to Services. The vector must
    // outlast every call to begin().
    std::vector<Shown>* shown;
    explicit FakeOverlay(std::vector<Shown>* s) : shown(s) {}
    void begin(AdKind kind, double seconds, std::function<void(bool)> done) override {
        shown->push_back({kind, seconds, std::move(done)});
    }
};

TEST_F(Ads, InteractiveVideosWaitForThePersonAndClosingEarlyCompletesNothing) {
    std::vector<FakeOverlay::Shown> shown;
    engine::Services& s = services(AdOutcome::Interactive);
    s.setAdPresenter(std::make_unique<FakeOverlay>(&shown));

    s.ads().showRewarded(record());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, AdKind::Rewarded);
    EXPECT_DOUBLE_EQ(shown[0].seconds, s.settings().rewardedSeconds);
    EXPECT_TRUE(s.ads().isShowing());
    // Frames alone do not end an interactive video, unlike the Complete and Cancel outcomes, which
    // answer on the next step.
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);
    EXPECT_TRUE(answers.empty()) << "no answer while the overlay is up";

    // A second request while one is on screen is not shown.
    s.ads().showRewarded(record());
    EXPECT_EQ(shown.size(), 1u);
    world.step(1.0 / 60);
    // This answer belongs to the second request: it is turned down with completed=false on the
    // next frame, while the first one still waits for its done.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].completed);

    shown[0].done(false); // closed early
    shown[0].done(true);  // a late second answer is ignored
    // The showing state ends as soon as done is called, but the answer still waits for the next
    // step, so the list has not grown yet.
    EXPECT_FALSE(s.ads().isShowing());
    EXPECT_EQ(answers.size(), 1u);
    world.step(1.0 / 60);
    ASSERT_EQ(answers.size(), 2u);
    // Still false although done(true) followed: the first call settles the result.
    EXPECT_FALSE(answers[1].completed);

    s.ads().showRewarded(record());
    ASSERT_EQ(shown.size(), 2u);
    shown[1].done(true); // watched to the end
    world.step(1.0 / 60);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[2].completed);
}

TEST_F(Ads, ServicesComeWithDefaultsWhenTheApplicationSetNone) {
    // Nothing was provided here, so system() has to supply a Services with default settings; the
    // checks below show that its ads complete on the next frame.
    auto& s = world.system<engine::Services>();
    EXPECT_EQ(s.applicationId(), "") << "the engine names no product";
    EXPECT_EQ(s.storePageUrl(), "");
    EXPECT_FALSE(s.urls().open(s.storePageUrl())) << "no store page to open";
    s.ads().showRewarded(record());
    world.step(1.0 / 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].completed);
}

TEST_F(Ads, TheApplicationIdIsASettingAndABadOneTurnsTheStorePageOff) {
    engine::ServiceSettings settings;
    settings.applicationId = "org.example.banner_road2";
    EXPECT_EQ(engine::Services(world, settings).storePageUrl(), "market://details?id=org.example.banner_road2");
    settings.applicationId = "com.x; rm -rf /";
    // Cleared before construction, so the single line expected below covers the constructor and
    // both reads.
    engine::Log::clear();
    engine::Services bad(world, settings);
    EXPECT_EQ(bad.applicationId(), "");
    EXPECT_EQ(bad.storePageUrl(), "");
    EXPECT_EQ(engine::Log::take().size(), 1u);
}

// Where no store app answers, the application names an https page to rate it on.
TEST_F(Ads, ARatePageIsOpenedInsteadOfTheStoreSchemeAndABadOneIsOff) {
    engine::ServiceSettings settings;
    settings.applicationId = "org.example.game";
    settings.ratePage = "https://game.example/rate";
    engine::Services s(world, settings);
    // With both settings given, the rate page wins over the address built from the application id.
    EXPECT_EQ(s.storePageUrl(), "https://game.example/rate");
    EXPECT_TRUE(s.urls().open(s.storePageUrl()));
    EXPECT_FALSE(s.urls().open("https://game.example/rate/../x")) << "that page only, not its neighbours";
    settings.ratePage = "https://game.example/rate\"; xdg-open x";
    engine::Log::clear();
    engine::Services bad(world, settings);
    // A rejected page falls back to the address built from the id, so a bad ratePage does not take
    // the store link away with it.
    EXPECT_EQ(bad.storePageUrl(), "market://details?id=org.example.game");
    EXPECT_EQ(engine::Log::take().size(), 1u);
}

// A backend of our own in place of each local service: what the game asks
// reaches it, it runs its answers in the frame pump, and a callback that
// throws counts as the world's failure as with the local one.
struct FakeAds : engine::AdService {
    std::vector<RewardedCallback> waiting;
    std::vector<uint64_t> pumped;
    int interstitials = 0;
    void initialize() override {}
    bool isInitialized() const override { return true; }
    void showRewarded(RewardedCallback done, const engine::Component*) override { waiting.push_back(std::move(done)); }
    void requestInterstitial() override {}
    bool isInterstitialReady() const override { return false; }
    void showInterstitial() override { ++interstitials; }
    bool isShowing() const override { return !waiting.empty(); }
    // The queue is moved out before any callback runs, so one that asks for another video lands in
    // the next pump instead of changing the vector being walked. clear() puts the moved-from
    // vector into a known empty state.
    void pump(uint64_t frame) override {
        pumped.push_back(frame);
        auto now = std::move(waiting);
        waiting.clear();
        for (auto& done : now) {
            try {
                done(true, "Fake Network");
            } catch (const std::exception& e) {
                // Stopping the exception here lets the remaining callbacks run. onFailure may be
                // unset, and calling an empty std::function would throw in turn.
                if (onFailure) onFailure(e.what());
            }
        }
    }
};
struct FakeAnalytics : engine::AnalyticsService {
    std::vector<std::string> events;
    // Calls done in place, on the caller's thread, without starting a check.
    void checkDependencies(std::function<void(int)> done) override { done(Available); }
    void setCollectionEnabled(bool) override {}
    bool collectionEnabled() const override { return true; }
    void logEvent(const std::string& name) override { events.push_back(name); }
};
struct FakeUrls : engine::UrlOpener {
    std::vector<std::string> opened;
    bool open(const std::string& url) override { return opened.push_back(url), true; }
};

TEST_F(Ads, ABackendPlugsInThroughItsSetter) {
    engine::ServiceSettings settings;
    settings.applicationId = "org.example.game";
    auto& s = world.provide(std::make_unique<engine::Services>(world, settings));
    auto ads = std::make_unique<FakeAds>();
    auto analytics = std::make_unique<FakeAnalytics>();
    auto urls = std::make_unique<FakeUrls>();
    // Taken before the moves below empty the unique_ptrs; they stay valid for as long as Services
    // owns the backends.
    FakeAds* fakeAds = ads.get();
    FakeAnalytics* fakeAnalytics = analytics.get();
    FakeUrls* fakeUrls = urls.get();
    s.setAds(std::move(ads));
    s.setAnalytics(std::move(analytics));
    s.setUrls(std::move(urls));
    s.setAds(nullptr); // ignored: the fake stays
    EXPECT_EQ(&s.ads(), fakeAds);
    EXPECT_EQ(s.localAds(), nullptr) << "the local one is gone";
    EXPECT_NE(s.localNotifications(), nullptr) << "the others stay local";

    s.ads().showRewarded(record());
    s.analytics().logEvent("Level_01");
    EXPECT_TRUE(s.urls().open(s.storePageUrl()));
    world.step(1.0 / 60);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].advertiser, "Fake Network");
    // One step means one pump, and the frame number handed to it equals the world's count after
    // that step.
    EXPECT_EQ(fakeAds->pumped, std::vector<uint64_t>{world.frameCount()});
    EXPECT_EQ(fakeAnalytics->events, std::vector<std::string>{"Level_01"});
    EXPECT_EQ(fakeUrls->opened, std::vector<std::string>{"market://details?id=org.example.game"});
    EXPECT_TRUE(s.journal().takeAds().empty()) << "the local journal saw nothing";

    // The exception is caught in FakeAds::pump and passed to onFailure, so step() returns normally
    // and the world counts one failure that keeps the message.
    s.ads().showRewarded([](bool, std::string) { throw std::runtime_error("broken reward"); });
    world.step(1.0 / 60);
    EXPECT_EQ(world.failureCount(), 1);
    EXPECT_NE(world.firstFailure().find("broken reward"), std::string::npos);
}

} // namespace
