#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class Screen;
class World;

// The pointer and the touches, as the frame sees them.
//
// Events arrive at any time (from the desktop shell or a script) and are
// queued; each frame's beginFrame applies them in order. A frame takes at
// most one press or release of the primary pointer and at most one begin or
// end of each touch: a later one, and everything after it, waits for the next
// frame. So a press and a release that arrive within one frame read as
// "pressed" (and held) in that frame and "released" in the next, and no press
// is ever missed.
//
// The primary pointer is the mouse, or the first finger down while nothing
// else drives it; when that finger lifts, the primary pointer is released and
// the next finger to go down drives it (fingers already down do not take
// over). A held mouse button also shows as a touch with fingerId
// kMouseFingerId, so one-finger code works with a mouse and in scripts.
//
// "Mouse X" / "Mouse Y": movement of the primary pointer during the frame in
// reference pixels (screen pixels divided by Screen::referenceScale(), so the
// same drag steers alike at every window size) times 0.1; a press does not
// count the jump to where it lands. "Mouse Y" is positive upwards.
class Input : public Subsystem {
public:
    static constexpr int kMouseFingerId = -1;
    static constexpr float kAxisUnitsPerReferencePixel = 0.1f;

    explicit Input(World& world);
    int order() const override { return -1000; }
    void beginFrame(double dt) override;

    // Reading (button 0 is the primary pointer; other buttons are never down).
    bool getMouseButton(int button) const { return button == 0 && m_held; }
    bool getMouseButtonDown(int button) const { return button == 0 && m_pressed; }
    bool getMouseButtonUp(int button) const { return button == 0 && m_released; }
    Vec2 mousePosition() const { return m_position; }
    // Primary pointer movement this frame, screen pixels.
    Vec2 pointerDelta() const { return m_delta; }
    // Where the latest press landed and the latest release happened.
    Vec2 pressPosition() const { return m_pressPosition; }
    Vec2 releasePosition() const { return m_releasePosition; }
    // Mouse wheel notches this frame: positive away from the user (up), as
    // many as arrived since the last frame.
    float scrollDelta() const { return m_scroll; }
    // "Mouse X" or "Mouse Y"; any other name logs an error (once) and reads 0.
    float getAxis(std::string_view name) const;

    // Touches down this frame, and those that ended this frame, in the order
    // they began. touch(i) with a bad index throws std::out_of_range.
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& touch(int index) const;

    // Feeding. Positions are screen pixels, origin top-left. Finger ids are
    // zero or more; bad ids and positions that are not finite are refused
    // with a log line.
    void pointerDown(Vec2 screenPx);
    void pointerMove(Vec2 screenPx);
    void pointerUp(Vec2 screenPx);
    void touchBegan(int id, Vec2 screenPx);
    void touchMoved(int id, Vec2 screenPx);
    void touchEnded(int id, Vec2 screenPx);
    // Wheel notches (fractions allowed); not finite ones are refused with a log line.
    void scroll(float notches);
    // Lifts the mouse and every finger where they are (focus lost).
    void releaseAll();
    // Sets the Screen's size.
    void setScreenSize(int width, int height);

    size_t pendingEventCount() const { return m_queue.size(); }

    // Told of every event accepted above, in order (a recorder); a refused
    // one is not told. feed() plays a told event back the same way.
    void setObserver(InputObserver observer) { m_observer = std::move(observer); }
    void feed(const InputEvent& e);

private:
    enum class EventKind { Down, Move, Up };
    struct Event {
        EventKind kind;
        int id;
        Vec2 position;
    };
    struct TouchState {
        Touch touch;
        Vec2 frameStart{0.0f};
        bool changed = false; // began or ended in this frame
    };
    static constexpr int kNone = -2;

    bool feedOk(const char* what, int id, Vec2 p, bool touchId) const;
    bool apply(const Event& e); // false: must wait for the next frame
    TouchState* find(int id);
    void movePrimary(Vec2 p);

    Screen* m_screen;
    std::vector<Event> m_queue;
    std::vector<TouchState> m_touches;
    int m_primaryId = kNone;
    bool m_held = false, m_pressed = false, m_released = false, m_primaryChanged = false;
    float m_scroll = 0.0f, m_pendingScroll = 0.0f;
    Vec2 m_position{0.0f}, m_delta{0.0f}, m_pressPosition{0.0f}, m_releasePosition{0.0f};
    mutable std::set<std::string, std::less<>> m_badAxes;
    InputObserver m_observer;

    void tell(InputEvent::Kind kind, int id, Vec2 p) {
        if (m_observer) m_observer(InputEvent{kind, id, p});
    }
};

} // namespace engine
