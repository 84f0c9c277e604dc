// With the sound off, what a sound would have told the player shows as a
// short line: the siege's start when level 1 reaches the castle, allies
// joining on the way. With the sound on, no such line shows.
#include <gtest/gtest.h>

#include <set>

#include "InProcessGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/VisibleTexts.h"

namespace {

class SoundCues : public InProcessGame {
protected:
    // Every text shown on some frame of level 1 held through to its end.
    std::set<std::string> playLevelOne(bool muted) {
        seconds(1.0);
        if (engine::GameObject* daily = w().find("Canvas/PanelDaily"); daily && daily->activeInHierarchy())
            click("Canvas/PanelDaily/Frame/BtnClose", 1.0);
        if (muted) click("Canvas/PanelMain/TopBar/BtnSound", 0.5);
        std::set<std::string> seen;
        bridge::pointerDown(w(), {kHoldX, kHoldY});
        for (int i = 0; i < 60 * 60; ++i) {
            step();
            if (i % 6 == 0)
                for (const engine::VisibleText& v : engine::visibleTexts(w())) seen.insert(v.text);
        }
        bridge::pointerUp(w(), {kHoldX, kHoldY});
        return seen;
    }
};

TEST_F(SoundCues, ShowWhileTheSoundIsOff) {
    const std::set<std::string> seen = playLevelOne(true);
    EXPECT_TRUE(seen.count("THE SIEGE BEGINS!"));
    EXPECT_TRUE(seen.count("ALLIES JOIN!"));
}

TEST_F(SoundCues, StayHiddenWhileTheSoundIsOn) {
    const std::set<std::string> seen = playLevelOne(false);
    for (const char* cue : {"THE SIEGE BEGINS!", "ALLIES JOIN!", "CROWD HIT!", "THE GATE FALLS!"})
        EXPECT_FALSE(seen.count(cue)) << cue;
}

} // namespace
