/*
 * Keeps the reasons for a pause as bits and reacts when the set goes from empty to filled or back:
 * the panel is made or destroyed first, then onChange is told. Keys come in through back and
 * toggle, the pointer through pointerDown and pointerUp, and they change the pause through set,
 * directly or by a click on the panel's buttons. The panel is built from its prefab for each pause
 * and held by a Ref.
 */
#include "engine/platform/PauseControl.h"

#include <algorithm>
#include <cstring>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr const char* kResume = "BtnResume";

// An object counts as within itself; a null object is within nothing, so a miss in hitTest needs
// no check of its own.
bool within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parentObject())
        if (o == ancestor) return true;
    return false;
}

// Depth first, the object itself before its children; with duplicate names the first one met wins.
GameObject* findNamed(GameObject& o, std::string_view name) {
    if (o.name() == name) return &o;
    for (auto& c : o.transform().children())
        if (GameObject* f = findNamed(*c, name)) return f;
    return nullptr;
}

} // namespace

PauseControl::PauseControl(World& world, std::string panelPrefab) : m_world(world), m_prefab(std::move(panelPrefab)) {}

PauseControl::~PauseControl() = default;

GameObject* PauseControl::panel() const { return m_panel.get(); }

void PauseControl::set(Reason reason, bool on) {
    const bool was = paused();
    if (on) m_reasons |= static_cast<unsigned>(reason);
    else m_reasons &= ~static_cast<unsigned>(reason);
    // With Player and Unfocused set the bits are 1 | 4 = 5; lifting Unfocused leaves 1, still
    // paused, so neither panel nor onChange is touched.
    if (was == paused()) return;
    showPanel(paused());
    if (onChange) onChange(paused());
}

void PauseControl::toggle() {
    // When the window alone caused the pause, neither branch applies and the key does nothing.
    if (pausedBy(Reason::Player)) set(Reason::Player, false);
    else if (!paused()) set(Reason::Player, true);
}

void PauseControl::back() {
    if (pausedBy(Reason::Player)) {
        set(Reason::Player, false);
        return;
    }
    if (paused()) return; // a window without focus or minimised takes no keys anyway
    if (!pressBackButton()) set(Reason::Player, true);
}

bool PauseControl::pressBackButton() { return m_world.system<KeyFocus>().pressBack(); }

void PauseControl::showPanel(bool show) {
    if (!show) {
        if (GameObject* p = m_panel.get()) {
            // Hidden now: the frame that resumes must not see it.
            p->setActive(false);
            m_world.destroy(p);
        }
        m_panel = {};
        m_pressed = {};
        m_world.system<KeyFocus>().refresh(); // a focus on the panel goes with it
        return;
    }
    // A panel already showing is kept, and a prefab that failed once is not tried again.
    if (m_panel.get() || m_prefab.empty() || m_prefabFailed) return;
    GameObject* p = m_world.system<Content>().instantiate(m_prefab);
    if (!p) {
        m_prefabFailed = true; // said once; the pause still works without its panel
        Log::error("pause: the panel " + m_prefab + " cannot be loaded; the game pauses without it");
        return;
    }
    m_world.dontDestroyOnLoad(p);
    if (auto* canvas = p->getComponent<Canvas>()) canvas->sortingOrder = kSortingOrder;
    // Resume lifts the player's reason alone; a window still without focus keeps the game paused.
    if (GameObject* resume = findNamed(*p, kResume))
        if (auto* button = resume->getComponent<Button>())
            button->addListener([this] { set(Reason::Player, false); });
    // As buttons too, so that the keys' focus presses them as a click does.
    for (auto& [name, fn] : m_buttons)
        if (GameObject* b = findNamed(*p, name))
            if (auto* button = b->getComponent<Button>())
                button->addListener([call = fn, at = Ref<GameObject>(b)] {
                    if (GameObject* o = at.get()) call(*o);
                });
    m_panel = Ref<GameObject>(p);
    m_world.system<UiSystem>().layout();
    // No frame ends while paused: a focus on a button the panel now covers
    // is dropped here, or a key would press it unseen.
    m_world.system<KeyFocus>().refresh();
}

void PauseControl::pointerDown(Vec2 px) { m_pressed = Ref<GameObject>(m_world.system<UiSystem>().hitTest(px)); }

void PauseControl::pointerUp(Vec2 px) {
    GameObject* pressed = m_pressed.get();
    // Cleared before any click runs, since the click may resume and take the panel away.
    m_pressed = {};
    GameObject* p = m_panel.get();
    if (!p || !pressed) return;
    GameObject* hit = m_world.system<UiSystem>().hitTest(px);
    // A click needs press and release inside the same button; its children, such as a label, count
    // as part of it.
    auto released = [&](GameObject* button) { return button && within(pressed, button) && within(hit, button); };
    if (GameObject* resume = findNamed(*p, kResume); released(resume)) {
        std::string why;
        m_world.system<UiSystem>().clickObject(*resume, why);
        return;
    }
    for (auto& [name, fn] : m_buttons)
        if (GameObject* b = findNamed(*p, name); released(b)) {
            std::string why;
            // The button already has fn as a listener, so calling fn here as well would run it
            // twice; an object without a Button gets the direct call.
            if (b->getComponent<Button>()) m_world.system<UiSystem>().clickObject(*b, why);
            else fn(*b);
            return;
        }
}

void PauseControl::onButton(std::string name, std::function<void(GameObject&)> fn) {
    m_buttons.emplace_back(std::move(name), std::move(fn));
}

} // namespace engine
