// The rating prompt on its own: what each answer stores and opens. With the
// win panel it resumes is tested with that panel.
#include "engine/services/Services.h"
#include "game/RunFixture.h"
#include "game/meta/eventRate.h"
#include "game/meta/panelRate.h"

namespace {

// The press is a member pointer, so all three answers run through one test body and a new answer
// only needs a new row in the table.
struct Answer {
    const char* name;
    void (eventRate::*press)();
    int isRate;
    bool storePage;
    float scale; // of the frame afterwards
    bool thanked;
};

class RatePromptAnswers : public RunFixture, public ::testing::WithParamInterface<Answer> {};

TEST_P(RatePromptAnswers, StoreTheAnswerAndHideThePrompt) {
    const Answer& a = GetParam();
    buildSound();
    w().createObject("resumer")->addComponent<panelRate>();
    // The prompt is built inactive so that its frame and thanks object are already wired when
    // activation starts its opening.
    auto* o = inactive("prompt");
    auto* rate = o->addComponent<eventRate>();
    rate->bgRate = w().createObject("frame", &o->transform());
    // Starting at scale zero proves that the prompt itself grows the frame to 1 within the 1.1
    // seconds.
    rate->bgRate->transform().setLocalScale(engine::Vec3(0.0f));
    rate->thanks = w().createObject("thanks");
    rate->thanks->setActive(false);
    o->setActive(true);
    seconds(1.1);
    EXPECT_FLOAT_EQ(rate->bgRate->transform().localScale().x, 1.0f) << "the frame scales in";
    (void)sounds();
    (rate->*a.press)(); // no win panel to resume: nothing else happens
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(engine::Prefs::getInt("isRate"), a.isRate);
    EXPECT_EQ(infoPlayer::isRate, a.isRate);
    const auto urls = w().system<engine::Services>().journal().takeUrls();
    EXPECT_EQ(urls.size(), a.storePage ? 1u : 0u);
    if (a.storePage) {
        EXPECT_EQ(urls[0], "https://bannerroad.example/rate") << "the game's own page: no store app answers here";
    }
    // No time has passed since the press, so the 0.5 of the lower answer must be set by the press
    // itself and not by an animation.
    EXPECT_FLOAT_EQ(rate->bgRate->transform().localScale().x, a.scale);
    // The sounds() call before the press discards what opening played, so this list holds the
    // press alone.
    EXPECT_EQ(sounds(), std::vector<std::string>{"audioSourceClick/audioClipClick/play"}) << "one click per press";
    seconds(0.5);
    EXPECT_EQ(rate->thanks->activeSelf(), a.thanked) << "a rating is thanked; closing is not";
    if (a.thanked) {
        EXPECT_FLOAT_EQ(rate->thanks->transform().localScale().x, 1.0f);
    }
    // This brings the time since the press to 2.5 seconds, by which the thanks must be hidden
    // again.
    seconds(2.0);
    EXPECT_FALSE(rate->thanks->activeSelf()) << "the thanks goes by itself";
}

INSTANTIATE_TEST_SUITE_P(Table, RatePromptAnswers,
                         ::testing::Values(Answer{"five stars", &eventRate::eventRate5Star, 1, true, 1.0f, true},
                                           Answer{"lower", &eventRate::eventRate4Star, 0, false, 0.5f, true},
                                           Answer{"close", &eventRate::closeRate, 1, false, 1.0f, false}));

} // namespace
