#pragma once
// One game in this process on a fresh save, stepped at 60 frames a second, for scenarios that look inside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RunBinary.h"
#include "app/Application.h"
#include "app/EngineBridge.h"
#include "engine/core/World.h"

// One frame at 60 frames a second, and a press in the middle of the start area, in script pixels.
inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kHoldX = 540, kHoldY = 1200;

class InProcessGame : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    TempDir dir;
    std::unique_ptr<Application> app;
    double now = 0; // simulated seconds since the start

    void SetUp() override { start(); }
    void TearDown() override {
        if (app) {
            EXPECT_EQ(w().failureCount(), 0) << "a callback failed: " << w().firstFailure();
        }
    }

    // The run scene (or another) on the screen size the scripts use; `clock` is the local time to start at, if any.
    void start(const std::string& clock = {}, const std::string& scene = "SampleScene") {
        Options o;
        o.headless = true;
        o.dataDir = (dir.path / "data").string();
        o.contentDir = BR_CONTENT_DIR;
        o.scene = scene;
        if (!clock.empty()) o.clock = clock;
        app = std::make_unique<Application>(o);
        std::string error;
        ASSERT_TRUE(app->start(error)) << error;
        bridge::setScreenSize(w(), 1080, 1920);
        seconds(0.5);
    }

    engine::World& w() { return app->world(); }
    void step() {
        app->step(kStep);
        now += kStep;
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / kStep + 0.5); i < n; ++i) step();
    }
    // Presses the button at this path, then lets the game answer for `settle` seconds.
    bool click(const std::string& path, double settle = kStep) {
        std::string why;
        const bool ok = bridge::click(w(), path, why);
        EXPECT_TRUE(ok) << path << ": " << why;
        seconds(settle);
        return ok;
    }
};
