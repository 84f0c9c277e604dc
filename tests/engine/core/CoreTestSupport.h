#pragma once
// Shared pieces of the engine core tests: a component that writes every
// lifecycle call into a list, and a world stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace coretest {

using Events = std::vector<std::string>;

// Logs "name.awake", "name.onEnable", ... into a shared list. Each hook runs
// after the call is logged, so a test can act from inside any phase.
class Recorder : public engine::Component {
public:
    Recorder(Events& events, std::string name) : m_events(&events), m_name(std::move(name)) {}

    void awake() override { note("awake", onAwake); }
    void onEnable() override { note("onEnable", onEnableHook); }
    void start() override { note("start", onStart); }
    void update() override {
        if (logUpdate) note("update", onUpdate);
        else if (auto hook = onUpdate) hook();
    }
    void fixedUpdate() override {
        if (logFixed) note("fixedUpdate", {});
    }
    void lateUpdate() override {
        if (logLate) note("lateUpdate", {});
    }
    void onDisable() override { note("onDisable", onDisableHook); }
    void onDestroy() override { note("onDestroy", onDestroyHook); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "unpause", {}); }
    void onApplicationFocus(bool focused) override { note(focused ? "focus" : "blur", {}); }
    void onApplicationQuit() override { note("quit", {}); }

    const std::string& label() const { return m_name; }

    bool logUpdate = true;
    bool logFixed = false;
    bool logLate = false;
    std::function<void()> onAwake, onEnableHook, onStart, onUpdate, onDisableHook, onDestroyHook;

private:
    void note(const char* what, const std::function<void()>& hook) {
        m_events->push_back(m_name + "." + what);
        // A copy: a hook may clear itself.
        if (auto run = hook) run();
    }
    Events* m_events;
    std::string m_name;
};

// A fresh world, stepped at a fixed 60 frames a second, with helpers to
// build objects that record their lifecycle.
struct Scene {
    static constexpr double kFrame = 1.0 / 60.0;

    Scene() : world(std::make_unique<engine::World>()) { engine::Log::clear(); }

    engine::World& w() { return *world; }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->step(kFrame);
    }
    engine::GameObject* object(const std::string& name, engine::GameObject* parent = nullptr) {
        return world->createObject(name, parent ? &parent->transform() : nullptr);
    }
    Recorder* rec(engine::GameObject* o, const std::string& name) {
        return o->addComponent<Recorder>(events, name);
    }
    void mark(const std::string& m) { events.push_back("|" + m); }
    // Lines of the diagnostic log that contain `part`.
    static int logCount(const std::string& part) {
        int n = 0;
        for (auto& l : engine::Log::lines()) n += l.find(part) != std::string::npos;
        return n;
    }

    Events events; // declared first: outlives the world, whose teardown still logs
    std::unique_ptr<engine::World> world;
};

class WorldFixture : public ::testing::Test, public Scene {};

} // namespace coretest
