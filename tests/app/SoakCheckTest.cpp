#include <gtest/gtest.h>

#include "TempFolder.h"

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "app/Application.h"
#include "app/SoakCheck.h"

namespace {

struct SoakFolder : TempFolder {
    SoakFolder() : TempFolder("brsoak") {}
};

// A bot that stopped steering lost 35 of 50 levels while every other
// invariant held: the soak fails on more than a few lost levels.
TEST(SoakCheck, FailsWhenTheBotLosesMoreThanAFewLevels) {
    SoakFolder dir;
    Options o;
    o.headless = true;
    o.dataDir = (dir.path / "data").string();
    o.contentDir = BR_CONTENT_DIR;
    o.scene = "SampleScene";
    Application app(o);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    struct Case {
        int levels, lost;
        bool fails;
    } cases[] = {
        {5, 3, false}, {5, 4, true}, {20, 4, false}, {20, 5, true}, {50, 10, false}, {50, 11, true}, {50, 35, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lost) + " lost of " + std::to_string(c.levels));
        SoakCheck soak(app);
        for (int i = 0; i < c.levels; ++i) {
            // The losses come last: what is counted is the whole run.
            nlohmann::ordered_json record = {{"label", "level-" + std::to_string(i + 1)},
                                             {"outcome", i >= c.levels - c.lost ? "lost" : "won"}};
            soak.afterLevel(record);
        }
        nlohmann::ordered_json report = {{"result", "ok"}};
        soak.finish(report);
        EXPECT_EQ(report["soak"]["lost"], c.lost);
        EXPECT_EQ(report["result"], c.fails ? "error" : "ok") << report.dump(2);
        if (c.fails) {
            EXPECT_NE(report.value("error", "").find("lost " + std::to_string(c.lost)), std::string::npos);
        }
    }
}

} // namespace
