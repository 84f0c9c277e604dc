/*
 * Lets keys and pads work the buttons by moving a focus among them and drawing a ring round the
 * focused one. Each key except Back gathers the reachable buttons anew through targets(), looks up
 * the focus in that list, then moves it or clicks through UiSystem. The list's reading order
 * decides Next and Previous and where the focus starts, while arrows compare screen rects. At the
 * end of each frame refresh() drops a focus that is no longer reachable and puts the ring back
 * over its button, so it follows moving panels.
 */
#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Screen.h"

namespace engine {

namespace {

constexpr const char* kRingSprite = "focusRing";

} // namespace

KeyFocus::~KeyFocus() = default;

// Screen y grows downwards here, so the first sort runs from top to bottom, and each row found is
// then sorted from left to right.
void KeyFocus::sortInLayoutOrder(std::vector<Target>& targets) {
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.screen.center().y < b.screen.center().y; });
    // Rows: a target joins the row while its centre lies above the bottom
    // half of the row's first member.
    size_t i = 0;
    while (i < targets.size()) {
        const UiRect& first = targets[i].screen;
        const float limit = first.center().y + first.height() * 0.5f;
        // A first member with centre 100 and height 40 sets the limit at 120: a centre at 110
        // joins the row, one at 120 starts the next. Heights must be above zero, or the first
        // member would miss its own limit and the loop would not advance; targets() keeps only
        // rects over 1 pixel.
        size_t j = i;
        while (j < targets.size() && targets[j].screen.center().y < limit) ++j;
        std::stable_sort(targets.begin() + static_cast<long>(i), targets.begin() + static_cast<long>(j),
                         [](const Target& a, const Target& b) { return a.screen.center().x < b.screen.center().x; });
        i = j;
    }
}

int KeyFocus::nearestToward(const std::vector<Target>& targets, const UiRect& from, Vec2 direction) {
    // Only what lies wholly past the edge faced; the gap that way counts, and
    // twice the gap across (nothing when the two overlap across).
    const bool horizontal = direction.x != 0;
    // `a` is the axis of travel and `b` the one across it, as indices into the vectors, so one
    // formula serves all four directions.
    const int a = horizontal ? 0 : 1, b = horizontal ? 1 : 0;
    const bool forward = (horizontal ? direction.x : direction.y) > 0;
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const UiRect& t = targets[i].screen;
        const float along = forward ? t.min[a] - from.max[a] : from.min[a] - t.max[a];
        // One pixel of overlap is tolerated for buttons that touch. The starting button is in the
        // list too, but its gap to itself is minus its own size, below -1, so it drops out here.
        if (along < -1.0f) continue;
        const float sideways = std::max({0.0f, t.min[b] - from.max[b], from.min[b] - t.max[b]});
        // Among overlapping ones, the one straightest ahead.
        const float offCentre = std::fabs(t.center()[b] - from.center()[b]);
        // A button 20 away, 10 aside and 40 off centre scores 20 + 20 + 20 = 60, so one straight
        // ahead at 50 wins. On a tie the earlier in layout order stays.
        const float score = std::max(along, 0.0f) + 2.0f * sideways + 0.5f * offCentre;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

std::vector<KeyFocus::Target> KeyFocus::targets() {
    std::vector<Target> out;
    UiSystem* ui = m_world.findSystem<UiSystem>();
    if (!ui) return out;
    // The rects read below come from the layout, so it has to run first.
    ui->layout();
    for (Button* b : ui->buttons()) {
        if (!b || !b->navigable || !b->isActiveAndEnabled()) continue;
        GameObject& o = b->gameObject();
        const UiRect r = UiSystem::screenRectOf(o);
        // Written as a negated test so that a size that is not a number is dropped as well.
        if (!(r.width() > 1.0f && r.height() > 1.0f)) continue; // scaled to nothing: still coming in
        Vec2 centre{0.0f};
        std::string why;
        if (!ui->reachable(o, centre, why)) continue;
        out.push_back({&o, r});
    }
    sortInLayoutOrder(out);
    return out;
}

std::vector<GameObject*> KeyFocus::reachable() {
    std::vector<GameObject*> out;
    for (const Target& t : targets()) out.push_back(t.object);
    return out;
}

// Returns whether the key was used. Back is handled before the targets are gathered, as it needs
// neither a focus nor a navigable button.
bool KeyFocus::key(UiKey k) {
    if (k == UiKey::Back) return pressBack();
    const std::vector<Target> all = targets();
    int at = -1;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].object == m_focus.get()) at = static_cast<int>(i);
    if (at < 0) m_focus = {};
    if (all.empty()) return false;

    if (k == UiKey::Press || k == UiKey::Accept) {
        if (at < 0) {
            if (k == UiKey::Press) return false; // Space and A run while no ring shows
            // Accept without a focus only shows the ring on the first button; it takes a second
            // one to click.
            focus(all[0].object);
            return true;
        }
        std::string why;
        UiSystem& ui = m_world.system<UiSystem>();
        GameObject* pressed = m_focus.get();
        if (ui.clickObject(*pressed, why) && !pressed->activeInHierarchy()) m_focus = {};
        placeRing();
        return true;
    }
    if (at < 0) {
        focus(all[0].object); // the first key shows where the focus is
        return true;
    }
    const int n = static_cast<int>(all.size());
    int next = at;
    switch (k) {
    case UiKey::Next: next = (at + 1) % n; break;
    // Adding n first keeps the remainder from going negative: at 0 of 4 the result is 3, the last.
    case UiKey::Previous: next = (at + n - 1) % n; break;
    case UiKey::Up: next = nearestToward(all, all[static_cast<size_t>(at)].screen, {0, -1}); break;
    case UiKey::Down: next = nearestToward(all, all[static_cast<size_t>(at)].screen, {0, 1}); break;
    case UiKey::Left: next = nearestToward(all, all[static_cast<size_t>(at)].screen, {-1, 0}); break;
    case UiKey::Right: next = nearestToward(all, all[static_cast<size_t>(at)].screen, {1, 0}); break;
    default: break;
    }
    // With no button that way `next` is -1 and the focus stays, yet the key still counts as used.
    if (next >= 0) focus(all[static_cast<size_t>(next)].object);
    return true;
}

bool KeyFocus::pressBack() {
    UiSystem* ui = m_world.findSystem<UiSystem>();
    if (!ui) return false;
    std::vector<GameObject*> found;
    // This walk only collects. The clicks come after it, since they run the buttons' operations,
    // which may show or hide objects.
    m_world.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const Button* b = o.getComponent<Button>();
        if (!b) return;
        bool named = b->back;
        for (const char* name : kBackButtons) named = named || o.name() == name;
        if (named) found.push_back(&o);
    });
    // Later in the hierarchy draws over earlier; clickObject refuses one that
    // is covered, hidden or not interactable, so the first it takes is on top.
    std::string why;
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (ui->clickObject(**it, why)) {
            if (m_focus.get() && !m_focus->activeInHierarchy()) m_focus = {};
            placeRing();
            return true;
        }
    return false;
}

void KeyFocus::focus(GameObject* o) {
    m_focus = Ref<GameObject>(o);
    placeRing();
}

GameObject* KeyFocus::ring() const {
    Image* r = m_ring.get();
    return r && r->gameObject().activeInHierarchy() ? &r->gameObject() : nullptr;
}

void KeyFocus::endFrame() { refresh(); }

void KeyFocus::refresh() {
    // With neither a focus nor a ring there is nothing to update, which spares gathering the
    // targets every frame. A ring without a focus goes on to placeRing, which hides it.
    if (!m_focus.get() && !m_ring.get()) return;
    // A focus whose button went away (its panel closed, a press hid it) is dropped.
    if (GameObject* f = m_focus.get()) {
        bool still = false;
        for (const Target& t : targets()) still = still || t.object == f;
        if (!still) m_focus = {};
    }
    placeRing();
}

void KeyFocus::placeRing() {
    GameObject* f = m_focus.get();
    if (!f) {
        if (GameObject* c = m_ringCanvas.get()) c->setActive(false);
        return;
    }
    // The ring is built on first need and then reused, being hidden rather than destroyed when the
    // focus goes.
    if (!m_ringCanvas.get() || !m_ring.get()) {
        GameObject* c = m_world.createObject("FocusRing");
        c->addComponent<RectTransform>();
        Canvas* canvas = c->addComponent<Canvas>();
        canvas->sortingOrder = kSortingOrder;
        m_world.dontDestroyOnLoad(c);
        GameObject* r = m_world.createObject("Ring", &c->transform());
        r->addComponent<RectTransform>();
        Image* img = r->addComponent<Image>();
        img->sprite.name = kRingSprite;
        // The ring lies over the focused button and would otherwise catch the presses meant for
        // it.
        img->raycastTarget = false;
        m_ringCanvas = Ref<GameObject>(c);
        m_ring = Ref<Image>(img);
    }
    GameObject* c = m_ringCanvas.get();
    c->setActive(true);
    Canvas* canvas = c->getComponent<Canvas>();
    const Screen& screen = m_world.system<Screen>();
    // The scale factor is used just below, so it is brought up to date first, for a new canvas or
    // a resized screen.
    if (canvas) canvas->refresh(screen);
    const float s = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    const UiRect r = UiSystem::screenRectOf(*f);
    RectTransform* rt = m_ring->gameObject().getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f);
    // Turns screen pixels, counted down from the top left, into canvas units from the centre with
    // y up. On a 540 by 960 screen at scale 0.5, a button centred at (270, 240) puts the ring at
    // (0, 480).
    rt->anchoredPosition = Vec2((r.center().x - static_cast<float>(screen.width()) * 0.5f) / s,
                                (static_cast<float>(screen.height()) * 0.5f - r.center().y) / s);
    // The margin is added after the division, so it is in canvas units and scales with the screen.
    rt->sizeDelta = r.size() / s + Vec2(2.0f * kRingMargin);
    rt->apply();
}

} // namespace engine
