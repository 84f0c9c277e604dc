/*
 * Checks the overlay's text twice: as formatted from fixed figures, and as shown by a live overlay
 * that is fed frame times by hand. The second test calls frame() itself and does not step the
 * application, so the time since the last text is the sum of the frame times passed in and the
 * averages can be worked out on paper.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "app/Application.h"
#include "app/StatsOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace {

TEST(StatsOverlay, WritesEachFigureInItsPlace) {
    StatsOverlay::Figures f;
    // The rate is derived from this: 1000 / 12.5 = 80 fps.
    f.frameMs = 12.5;
    f.simMs = 3.25;
    f.renderMs = 7.75;
    f.drawCalls = 41;
    f.triangles = 23456;
    f.crowd = 187;
    // 39424 KB, which divided by 1024 is 38.5 MB.
    f.memoryKb = 38 * 1024 + 512;
    EXPECT_EQ(StatsOverlay::format(f), "frame 12.50 ms (80 fps)\nsim 3.25 ms\nrender 7.75 ms\ndraw calls 41\n"
                                       "triangles 23456\ncrowd 187\nmemory 38.5 MB");
    // A crowd of -1 and a memory of 0 stand for figures that are not known, and each shows as a
    // dash.
    f.crowd = -1;
    f.memoryKb = 0;
    const std::string none = StatsOverlay::format(f);
    EXPECT_NE(none.find("crowd -\n"), std::string::npos) << none;
    EXPECT_NE(none.find("memory -"), std::string::npos) << none;
}

struct OverlayFolder : TempFolder {
    OverlayFolder() : TempFolder("brstats") {}
};

// The text shows the frames' averages since it last changed, four times a
// second, on an overlay that survives scene changes and hides again.
TEST(StatsOverlay, ShowsTheAveragesOfTheFramesSinceItsLastText) {
    OverlayFolder dir;
    Options o;
    o.headless = true;
    o.dataDir = (dir.path / "data").string();
    o.contentDir = BR_CONTENT_DIR;
    o.scene = "SampleScene";
    Application app(o);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    StatsOverlay stats(app.world());
    stats.setShown(true);
    // Looked up once, while shown. The same pointer is checked after both toggles, so an overlay
    // made anew would not pass.
    engine::GameObject* shown = app.world().find("StatsOverlay");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());

    stats.frame(0.010, 0.002, 0.004, 5, 100); // the first frame writes at once
    EXPECT_NE(stats.text().find("frame 10.00 ms"), std::string::npos) << stats.text();
    for (int i = 0; i < 10; ++i) stats.frame(0.020, i % 2 ? 0.004 : 0.002, 0.006, 9, 300);
    EXPECT_NE(stats.text().find("frame 10.00 ms"), std::string::npos) << "0.2 s: not yet";
    stats.frame(0.040, 0.009, 0.012, 11, 400); // 0.24 s, then past 0.25 s
    stats.frame(0.020, 0.003, 0.006, 12, 500);
    // 12 frames: (10 * 20 + 40 + 20) / 12 ms, and the last frame's counts.
    EXPECT_NE(stats.text().find("frame 21.67 ms"), std::string::npos) << stats.text();
    // Sim is (5 * 2 + 5 * 4 + 9 + 3) / 12 = 3.5 ms, render (10 * 6 + 12 + 6) / 12 = 6.5 ms. The
    // very first frame is left out, since its own text has used it up.
    EXPECT_NE(stats.text().find("sim 3.50 ms"), std::string::npos) << stats.text();
    EXPECT_NE(stats.text().find("render 6.50 ms"), std::string::npos) << stats.text();
    EXPECT_NE(stats.text().find("draw calls 12\ntriangles 500\n"), std::string::npos) << stats.text();
    auto* text = shown->transform().find("Back/Figures")->gameObject().getComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, stats.text());

    stats.toggle();
    EXPECT_FALSE(stats.shown());
    EXPECT_FALSE(shown->activeSelf());
    stats.toggle();
    EXPECT_TRUE(shown->activeSelf()) << "the same overlay comes back";
}

} // namespace
