/*
 * Turns pointer, touch and wheel events into a state that stays put for a whole frame. The feeding
 * methods check an event, tell the observer and put it in m_queue; beginFrame then resets the
 * per-frame values and hands the queue to apply() until an event has to wait. apply() keeps the
 * touch list and the primary pointer in step, and the getters read what it left. Wheel notches and
 * the screen size bypass the queue. releaseAll() queues its lifts, so they take their turn behind
 * events still waiting.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/view/Screen.h"

namespace engine {

Input::Input(World& world) : m_screen(&world.system<Screen>()) {
    m_queue.reserve(64);
    m_touches.reserve(16);
}

// With a reference scale of 2, a drag of 30 pixels right and 20 up (m_delta 30, -20) reads 1.5 on
// "Mouse X" and 1.0 on "Mouse Y".
float Input::getAxis(std::string_view name) const {
    const float perRef = kAxisUnitsPerReferencePixel / m_screen->referenceScale();
    if (name == "Mouse X") return m_delta.x * perRef;
    if (name == "Mouse Y") return -m_delta.y * perRef;
    // insert() reports true only for a name not yet in the set, so a caller that asks every frame
    // does not fill the log.
    if (m_badAxes.insert(std::string(name)).second)
        Log::error("input axis \"" + std::string(name) + "\" does not exist (there are \"Mouse X\" and \"Mouse Y\")");
    return 0.0f;
}

const Touch& Input::touch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("touch " + std::to_string(index) + " asked for, but " + std::to_string(touchCount()) +
                                " touches are down");
    return m_touches[static_cast<size_t>(index)].touch;
}

bool Input::feedOk(const char* what, int id, Vec2 p, bool touchId) const {
    // The mouse calls pass touchId false, because their id of -1 would fail this test.
    if (touchId && id < 0) {
        Log::error(std::string("input: ") + what + " with finger id " + std::to_string(id) +
                   " refused (finger ids are zero or more)");
        return false;
    }
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        Log::error(std::string("input: ") + what + " at a position that is not a number refused");
        return false;
    }
    return true;
}

void Input::pointerDown(Vec2 p) {
    if (!feedOk("pointer down", kMouseFingerId, p, false)) return;
    tell(InputEvent::Kind::PointerDown, kMouseFingerId, p);
    m_queue.push_back({EventKind::Down, kMouseFingerId, p});
}
void Input::pointerMove(Vec2 p) {
    if (!feedOk("pointer move", kMouseFingerId, p, false)) return;
    tell(InputEvent::Kind::PointerMove, kMouseFingerId, p);
    m_queue.push_back({EventKind::Move, kMouseFingerId, p});
}
void Input::pointerUp(Vec2 p) {
    if (!feedOk("pointer up", kMouseFingerId, p, false)) return;
    tell(InputEvent::Kind::PointerUp, kMouseFingerId, p);
    m_queue.push_back({EventKind::Up, kMouseFingerId, p});
}
void Input::touchBegan(int id, Vec2 p) {
    if (!feedOk("touch began", id, p, true)) return;
    tell(InputEvent::Kind::TouchBegan, id, p);
    m_queue.push_back({EventKind::Down, id, p});
}
void Input::touchMoved(int id, Vec2 p) {
    if (!feedOk("touch moved", id, p, true)) return;
    tell(InputEvent::Kind::TouchMoved, id, p);
    m_queue.push_back({EventKind::Move, id, p});
}
void Input::touchEnded(int id, Vec2 p) {
    if (!feedOk("touch ended", id, p, true)) return;
    tell(InputEvent::Kind::TouchEnded, id, p);
    m_queue.push_back({EventKind::Up, id, p});
}

void Input::feed(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::PointerDown: pointerDown(e.position); break;
    case K::PointerMove: pointerMove(e.position); break;
    case K::PointerUp: pointerUp(e.position); break;
    case K::TouchBegan: touchBegan(e.id, e.position); break;
    case K::TouchMoved: touchMoved(e.id, e.position); break;
    case K::TouchEnded: touchEnded(e.id, e.position); break;
    case K::Scroll: scroll(e.position.x); break;
    case K::ReleaseAll: releaseAll(); break;
    case K::ScreenSize:
        setScreenSize(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
        break;
    }
}

void Input::releaseAll() {
    // The observer hears one ReleaseAll and not the lifts it expands to: a replay works those out
    // again through feed().
    tell(InputEvent::Kind::ReleaseAll, 0, Vec2(0.0f));
    // Against the state the queue will have built, not only the current one.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& t : m_touches)
        if (t.touch.phase != TouchPhase::Ended) down.emplace_back(t.touch.fingerId, t.touch.position);
    // Plays the waiting events over the list. A finger at x 10 with a queued move to 40 is lifted
    // at 40, a press still waiting gets its lift too, and a finger whose lift is already queued
    // gets no second one.
    for (auto& e : m_queue) {
        auto it = std::find_if(down.begin(), down.end(), [&](auto& d) { return d.first == e.id; });
        if (e.kind == EventKind::Down && it == down.end()) down.emplace_back(e.id, e.position);
        else if (e.kind == EventKind::Move && it != down.end()) it->second = e.position;
        else if (e.kind == EventKind::Up && it != down.end()) down.erase(it);
    }
    for (auto& [id, p] : down) m_queue.push_back({EventKind::Up, id, p});
}

void Input::setScreenSize(int width, int height) {
    tell(InputEvent::Kind::ScreenSize, 0, Vec2(static_cast<float>(width), static_cast<float>(height)));
    m_screen->setSize(width, height);
}

// Ended touches stay listed until the next beginFrame but no longer count as down. The pointer
// returned is good only until m_touches grows or is trimmed.
Input::TouchState* Input::find(int id) {
    for (auto& t : m_touches)
        if (t.touch.fingerId == id && t.touch.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

// Adds to the frame's delta instead of setting it: moves from 100 to 110 and on to 125 within one
// frame give 15.
void Input::movePrimary(Vec2 p) {
    m_delta += p - m_position;
    m_position = p;
}

// Each return of false comes before any state has changed, so the same event can be tried again
// whole in the next frame.
bool Input::apply(const Event& e) {
    TouchState* t = find(e.id);
    switch (e.kind) {
    case EventKind::Down: {
        if (t) { // already down: only a move
            Event move{EventKind::Move, e.id, e.position};
            return apply(move);
        }
        // A finger that ended this frame and begins again waits a frame.
        for (auto& o : m_touches)
            if (o.touch.fingerId == e.id && o.changed) return false;
        const bool becomesPrimary = m_primaryId == kNone;
        // A press that would take over the pointer in the frame of its release waits, so m_pressed
        // and m_released are never both set.
        if (becomesPrimary && m_primaryChanged) return false;
        TouchState s;
        s.touch = Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began};
        s.frameStart = e.position;
        s.changed = true;
        m_touches.push_back(s);
        if (becomesPrimary) {
            m_primaryId = e.id;
            m_held = m_pressed = m_primaryChanged = true;
            m_position = m_pressPosition = e.position; // the jump to the press is no movement
        }
        return true;
    }
    case EventKind::Move:
        if (!t) {
            // The mouse moving with its button up (hover) still moves the pointer.
            if (e.id == kMouseFingerId && m_primaryId == kNone) movePrimary(e.position);
            return true;
        }
        t->touch.position = e.position;
        if (e.id == m_primaryId) movePrimary(e.position);
        return true;
    case EventKind::Up:
        if (!t) {
            // An Up with no matching Down changes no button or touch; from a free mouse it still
            // updates the position.
            if (e.id == kMouseFingerId && m_primaryId == kNone) movePrimary(e.position);
            return true;
        }
        if (t->changed) return false; // began this frame: ends in the next
        t->touch.position = e.position;
        t->touch.phase = TouchPhase::Ended;
        t->changed = true;
        if (e.id == m_primaryId) {
            movePrimary(e.position);
            m_primaryId = kNone;
            m_held = false;
            m_released = m_primaryChanged = true;
            m_releasePosition = e.position;
        }
        return true;
    }
    return true;
}

void Input::scroll(float notches) {
    if (!std::isfinite(notches)) {
        Log::error("Input::scroll: refused a wheel movement that is not a finite number");
        return;
    }
    tell(InputEvent::Kind::Scroll, 0, Vec2(notches, 0.0f));
    // Notches add up here until beginFrame moves them to m_scroll, so an event stuck in the queue
    // does not hold them back.
    m_pendingScroll += notches;
}

void Input::beginFrame(double) {
    // Has to come before the loop below, which would set an ended touch to Stationary and so bring
    // it back to life.
    std::erase_if(m_touches, [](const TouchState& t) { return t.touch.phase == TouchPhase::Ended; });
    for (auto& t : m_touches) {
        t.frameStart = t.touch.position;
        t.changed = false;
        t.touch.phase = TouchPhase::Stationary;
    }
    m_pressed = m_released = m_primaryChanged = false;
    m_delta = Vec2(0.0f);
    m_scroll = m_pendingScroll;
    m_pendingScroll = 0.0f;

    // `done` counts the events applied from the front. With the flags just cleared, the first
    // event can always be applied, so a waiting queue shrinks by at least one event per frame.
    size_t done = 0;
    while (done < m_queue.size() && apply(m_queue[done])) ++done;
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(done));

    for (auto& t : m_touches) {
        t.touch.deltaPosition = t.touch.position - t.frameStart;
        // Only the net movement counts: 10 to 15 and back to 10 stays Stationary. Began and Ended
        // are kept even when the touch also moved.
        if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vec2(0.0f))
            t.touch.phase = TouchPhase::Moved;
    }
}

} // namespace engine
