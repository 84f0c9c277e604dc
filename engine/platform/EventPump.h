#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/PadControls.h"

union SDL_Event;

namespace engine {

class Input;
class Window;
class World;

// Turns SDL events into the engine's: mouse and fingers into Input (a
// touch is counted once: the mouse events SDL makes up from touches are
// ignored, and touch positions, which SDL gives as fractions of the window,
// become pixels), keys and game controllers into a held, steered pointer
// (PadControls: Space or Up, a pad's A or right trigger run; Left/Right, A/D,
// the left stick or the pad's arrows steer), window focus into applicationFocus, minimise and restore
// into applicationPause, and closing the window into applicationQuit.
class EventPump {
public:
    // `window` gives the size and pixel scale; null (tests): setPixelSize.
    EventPump(World& world, Window* window);

    // Handles every waiting event; false once the game should end.
    bool pump();
    // Waits up to `ms` for an event (used while minimised), then pumps.
    bool waitAndPump(int ms);
    void handle(const SDL_Event& e);

    bool quitRequested() const { return m_quit; }
    bool minimized() const { return m_minimized; }
    const PadControls& padControls() const { return m_pad; }
    // Moves the pointer that keys and pads hold by `dt` seconds (pump does
    // this with the time since its last call).
    void applyPad(double dt);
    void setPixelSize(int width, int height, float scaleX = 1, float scaleY = 1);
    // Off: mouse and touches are dropped (a script drives the pointer);
    // window events still count.
    void setPointerInput(bool on) { m_pointerInput = on; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int fingerSlot(int64_t fingerId, bool create);
    void releaseFinger(int64_t fingerId);
    void resized();

    World& m_world;
    Window* m_window;
    Input& m_input;
    int m_width = 0, m_height = 0;
    float m_scaleX = 1, m_scaleY = 1;
    bool m_quit = false;
    bool m_minimized = false;
    bool m_focused = true;
    bool m_pointerInput = true;
    struct Finger {
        int64_t id = 0;
        bool used = false;
    };
    std::vector<Finger> m_fingers; // index = Input's touch id
    PadControls m_pad;
    bool m_mouseHeld = false;
    uint64_t m_lastPadTicks = 0;
};

} // namespace engine
