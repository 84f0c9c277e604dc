/*
 * Runs a headless application twice with the same short script, once as it is and once with an
 * added component that throws from its update. ScriptRunner must report the second run as an
 * error, although the script does nothing but wait. Both passes use one temporary folder, and the
 * application is destroyed at the end of each pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#include "app/Application.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

// Breaks in its first update.
struct Breaks : engine::Component {
    void update() override {
        // Switched off before throwing, so it fails once; an update on each frame of the wait
        // would spoil the count of one failed callback checked below.
        setEnabled(false);
        throw std::runtime_error("the wheel came off");
    }
};

struct FailFolder {
    std::filesystem::path path;
    FailFolder() {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        std::string tmpl = (std::filesystem::temp_directory_path() / "brfail-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~FailFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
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

} // namespace
