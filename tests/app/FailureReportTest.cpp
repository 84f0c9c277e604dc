/*
 * Plants a component that throws from its first update into a started application and checks what
 * the failure leaves behind. One test reads it from the report of a script run, the other from the
 * log, which has to name a recording that loads again. The component goes in after start() has
 * succeeded, so a failed start cannot be taken for the planted fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#include "app/Application.h"
#include "app/Recording.h"
#include "engine/core/Log.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

// Breaks in its first update.
struct Breaks : engine::Component {
    void update() override {
        // Has to come before the throw, which leaves the method at once. The tests below expect
        // one failure in all, not one per frame.
        setEnabled(false);
        throw std::runtime_error("the wheel came off");
    }
};

struct FailFolder {
    std::filesystem::path path;
    FailFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "brfail-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in its buffer, so the template is a
        // modifiable string.
        path = mkdtemp(tmpl.data());
    }
    ~FailFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A script whose steps all succeed still fails when a callback threw on the way.
TEST(FailureReport, ACallbackThatThrewMakesTheRunAnErrorWithTheFirstMessage) {
    FailFolder dir;
    Options o;
    o.headless = true;
    o.dataDir = (dir.path / "data").string();
    o.contentDir = BR_CONTENT_DIR;
    o.scene = "SampleScene";
    // The sound pass is the control: it shows that the script alone ends in "ok".
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "sound");
        Application app(o);
        std::string error;
        ASSERT_TRUE(app.start(error)) << error;
        if (broken) app.world().createObject("broken")->addComponent<Breaks>();
        auto script = Script::parse(R"([{"wait": 0.2}])", "wait", error);
        ASSERT_TRUE(script) << error;
        ScriptRunner runner(app, std::move(*script));
        EXPECT_EQ(runner.run(), !broken);
        EXPECT_EQ(runner.report()["result"], broken ? "error" : "ok");
        if (broken) {
            const std::string why = runner.report()["error"];
            EXPECT_NE(why.find("the wheel came off"), std::string::npos) << why;
            EXPECT_NE(why.find("1 callback failed"), std::string::npos) << why;
        }
    }
}

// A player's window names, in the log, the recording that shows the failure again.
TEST(FailureReport, AWindowsFirstFailedCallbackKeepsItsRecordingAndSaysWhere) {
    FailFolder dir;
    Options o;
    o.dataDir = (dir.path / "data").string();
    o.contentDir = BR_CONTENT_DIR;
    o.scene = "SampleScene";
    o.clock = "2026-12-23T09:30:00";
    Application app(o);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    ASSERT_NE(app.recording(), nullptr);
    engine::Log::take();
    app.world().createObject("broken")->addComponent<Breaks>();
    // The component fails in the first frame; the other two give a repeated message the chance to
    // show.
    for (int i = 0; i < 3; ++i) app.step(1.0 / 60.0);
    std::vector<std::string> named;
    for (const std::string& line : engine::Log::take())
        if (line.find("bannerroad --replay ") != std::string::npos) named.push_back(line);
    ASSERT_EQ(named.size(), 1u) << "said once, at the first failure";
    // "--replay " is 9 characters long, so this keeps what follows it up to the end of the line:
    // the path.
    const std::string file = named[0].substr(named[0].find("--replay ") + 9);
    EXPECT_EQ(std::filesystem::path(file).parent_path(), dir.path / "data" / "replays");
    const auto rec = Recording::load(file, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->header.clock, "2026-12-23 09:30:00.000");
    EXPECT_GE(rec->frameCount(), 1u);
}

} // namespace
