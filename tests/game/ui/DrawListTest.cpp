// What the interface draws, read from the frame description a headless frame
// builds: texts that must be seen, and what they say.
#include <gtest/gtest.h>

#include "game/FrameProbe.h"
#include "game/RunFixture.h"
#include "engine/content/Content.h"
#include "engine/content/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace {

class DrawList : public RunFixture {
public:
    probe::FrameProbe probe;

    void open(const char* scene) {
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        ASSERT_TRUE(w().system<engine::SceneManager>().loadSceneNow(scene)) << scene;
        frames(1);
    }
    void click(const char* path) {
        std::string why;
        ASSERT_TRUE(w().system<engine::UiSystem>().click(path, why)) << path << ": " << why;
    }
    // The text the object named `name` draws, failing when it is not drawn or cannot be seen.
    std::string shown(const char* name) {
        auto d = probe.textOf(name);
        if (!d) {
            ADD_FAILURE() << name << " draws no text";
            return {};
        }
        EXPECT_EQ(probe.invisible(*d), "") << name << " (\"" << d->text << "\")";
        return d->text;
    }
};

TEST_F(DrawList, TheStartScreenDrawsItsTitleTaglineAndLoadingTextOverItsBackground) {
    open("Start");
    probe.build(w());
    const auto texts = probe.texts();
    const auto images = probe.images();
    ASSERT_FALSE(images.empty());
    const size_t background = images.front().order;
    for (const char* want : {"BANNER ROAD", "Grow your crowd. Take the castle.", "LOADING..."}) {
        SCOPED_TRACE(want);
        bool seen = false;
        for (const auto& d : texts) {
            if (d.text != want || !probe.invisible(d).empty()) continue;
            seen = true;
            EXPECT_GT(d.order, background) << "drawn after the background, so over it";
        }
        EXPECT_TRUE(seen) << "not drawn where it can be seen";
    }
    // The title's white face goes over its own shadow.
    std::vector<const probe::Drawn*> title;
    for (const auto& d : texts)
        if (d.text == "BANNER ROAD") title.push_back(&d);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_EQ(title[0]->object, "Shadow");
    EXPECT_EQ(title[1]->object, "Text");
    EXPECT_GT(title[1]->item->color.w, title[0]->item->color.w);
    EXPECT_EQ(probe.submitter().counts().texts, static_cast<int>(texts.size()));
}

TEST_F(DrawList, TheMainPanelShowsTheCoinsAndTheBuildItemsEachInItsOwnCounter) {
    // Different numbers, so a counter showing the other's value shows.
    store->setInt("cointPlayer", 1234);
    store->setInt("countItemBuild", 56);
    store->setInt("level", 2);
    open("SampleScene");
    click("Canvas/PanelDaily/Frame/BtnClose");
    frames(2);
    probe.build(w());
    EXPECT_EQ(shown("TxtCoint"), "1234");
    EXPECT_EQ(shown("TxtItemBuild"), "56");

    // The run's screen: the main panel's counters go, the level pill says the level.
    ASSERT_TRUE(eventPanelGame::instance.get());
    eventPanelGame::instance->showHidePanel(panelType::PanelPlayGame);
    frames(2);
    probe.build(w());
    EXPECT_FALSE(probe.textOf("TxtCoint")) << "a hidden panel draws nothing";
    EXPECT_EQ(shown("TxtLevel"), "LEVEL 3");
}

} // namespace
