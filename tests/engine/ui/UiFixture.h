#pragma once
// A world with the UI registered, builders for canvases and boxes, and a
// pointer driven frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Screen.h"

namespace uitest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Writes every pointer event it hears into a shared list as "name.kind".
class Probe : public engine::Component, public engine::PointerHandler {
public:
    Probe() = default;
    Probe(std::vector<std::string>& log, std::string name) : m_log(&log), m_name(std::move(name)) {}
    void onPointerDown(const engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { note("up", e); }
    void onPointerClick(const engine::PointerEvent& e) override { note("click", e); }
    void onDrag(const engine::PointerEvent& e) override { note("drag", e); }
    engine::PointerEvent last;

private:
    void note(const char* kind, const engine::PointerEvent& e) {
        last = e;
        if (m_log) m_log->push_back(m_name + "." + kind);
    }
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

class UiTest : public ::testing::Test {
public:
    UiTest() { engine::registerUiComponents(engine::ComponentRegistry::instance()); }

    GameObject* canvas(const char* name, int sortingOrder = 0) {
        GameObject* o = world.createObject(name);
        o->addComponent<engine::RectTransform>();
        auto* c = o->addComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        return o;
    }
    // A rect pinned by its centre to the centre of its parent unless told otherwise.
    GameObject* box(const char* name, GameObject* parent, Vec2 position, Vec2 size, Vec2 anchorMin = Vec2(0.5f),
                    Vec2 anchorMax = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
        GameObject* o = world.createObject(name, &parent->transform());
        auto* rt = o->addComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        rt->apply();
        return o;
    }
    GameObject* image(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* o = box(name, parent, position, size);
        o->addComponent<engine::Image>();
        return o;
    }
    // An image with a button and a probe that logs under the object's name.
    engine::Button* button(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
        GameObject* o = image(name, parent, position, size);
        o->addComponent<Probe>(events, name);
        auto* b = o->addComponent<engine::Button>();
        b->addListener([this, n = std::string(name)] { clicks.push_back(n); });
        return b;
    }
    engine::RectTransform& rt(GameObject* o) { return *o->getComponent<engine::RectTransform>(); }

    void frame() { world.step(1.0 / 60.0); }
    // Screen points below are of the 1080 x 1920 reference screen unless a test resizes it.
    void tap(Vec2 p) {
        input.pointerDown(p);
        frame();
        input.pointerUp(p);
        frame();
    }
    // Centre of the reference screen plus a canvas offset (y up).
    static Vec2 at(float x, float y) { return Vec2(540 + x, 960 - y); }

    engine::World world;
    engine::Input& input = world.system<engine::Input>();
    engine::UiSystem& ui = world.system<engine::UiSystem>();
    std::vector<std::string> events;
    std::vector<std::string> clicks;
};

} // namespace uitest
