#pragma once
#include <cstdint>
#include <vector>

#include <functional>

#include "engine/input/PadControls.h"
#include "engine/platform/Letterbox.h"

union SDL_Event;

namespace engine {

class Input;
class PauseControl;
class Window;
class World;

// Turns SDL events into the engine's: mouse and fingers into Input (a
// touch is counted once: the mouse events SDL makes up from touches are
// ignored, and touch positions, which SDL gives as fractions of the window,
// become pixels), keys and game controllers into a held, steered pointer
// (PadControls: Space or Up, a pad's A or right trigger run; Left/Right, A/D,
// the left stick or the pad's arrows steer), window focus into applicationFocus, minimise and restore
// into applicationPause, and closing the window into applicationQuit.
//
// The game sees the portrait frame of the window (Letterbox): its size is
// the screen size, window pixels are moved into it, and a press on the bars
// beside it reaches nothing. With a PauseControl, Escape (and the pad's B)
// is "back", the pad's Start pauses, losing focus or minimising pauses until
// the window returns, and while paused the pointer goes to the pause panel
// only; every held control is let go as the pause begins. M calls onMute.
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
    // The window's drawable size and the game's frame inside it.
    int width() const { return m_width; }
    int height() const { return m_height; }
    const Letterbox& letterbox() const { return m_box; }

    void setPause(PauseControl* pause) { m_pause = pause; }
    bool focused() const { return m_focused; }
    // Lets go of every button, finger, key and stick held now.
    void letGo();
    // The M key.
    std::function<void()> onMute;
    // The F3 key (the frame figures).
    std::function<void()> onStats;

private:
    int fingerSlot(int64_t fingerId, bool create);
    void releaseFinger(int64_t fingerId);
    void resized();
    bool paused() const;
    // Runs a change of the pause; when it begins, every held control is let go.
    void changingPause(const std::function<void(PauseControl&)>& change);

    World& m_world;
    Window* m_window;
    Input& m_input;
    int m_width = 0, m_height = 0;
    float m_scaleX = 1, m_scaleY = 1;
    bool m_quit = false;
    bool m_minimized = false;
    bool m_focused = true;
    bool m_pointerInput = true;
    Letterbox m_box;
    PauseControl* m_pause = nullptr;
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
