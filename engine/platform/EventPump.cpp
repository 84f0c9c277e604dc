/*
 * Turns SDL events into calls on Input, the pad controls, the pause control and the world's
 * application messages. Each pump drains the queue through handle, then applies the pad once with
 * the time since the pump before. Pointer positions go from SDL's units to window pixels and then
 * through the letterbox into the frame, so the size must be set before they mean anything. While
 * the game is paused, presses go to the pause control instead of Input. The quit, focus and
 * minimised flags turn repeated or overlapping events into one message for each change.
 */
#include "engine/platform/EventPump.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PauseControl.h"
#include "engine/platform/Window.h"
#include "engine/ui/KeyMap.h"
#include "engine/ui/KeyRouting.h"

namespace engine {

EventPump::EventPump(World& world, Window* window)
    : m_world(world), m_window(window), m_input(world.system<Input>()) {
    // Without a window the size comes only from a call to setPixelSize.
    if (m_window) resized();
    // Pads plugged in before the start arrive as device-added events too.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void EventPump::applyPad(double dt) {
    // pump has already moved its clock on, so the time spent paused is not made up afterwards.
    if (paused()) return;
    // The mouse or a finger went down (perhaps still queued for the next frame).
    bool pointerBusy = m_mouseHeld;
    for (const auto& f : m_fingers) pointerBusy = pointerBusy || f.used;
    m_pad.setSteeringPresses(m_world.system<KeyMap>().steeringPresses);
    m_pad.apply(m_input, Vec2(static_cast<float>(m_box.width), static_cast<float>(m_box.height)), dt, pointerBusy);
}

// Width and height are in pixels; the scales turn SDL's mouse units into pixels, so at a scale of
// 2 a mouse x of 100 is pixel 200. Input is told the size of the fitted frame, not of the window,
// to match the positions it is given.
void EventPump::setPixelSize(int width, int height, float scaleX, float scaleY) {
    m_width = width, m_height = height, m_scaleX = scaleX, m_scaleY = scaleY;
    m_box = Letterbox::fit(width, height);
    m_input.setScreenSize(m_box.width, m_box.height);
}

bool EventPump::paused() const { return m_pause && m_pause->paused(); }

// Fingers still on the glass lose their slots too, so their later moves and lifts find none and
// are ignored until they are put down afresh. In the same way, clearing m_mouseHeld keeps a later
// button release from reaching Input.
void EventPump::letGo() {
    m_input.releaseAll();
    m_pad.releaseAll();
    m_mouseHeld = false;
    for (auto& f : m_fingers) f.used = false;
}

// Compares the state before and after the change, so only going from running to paused lets go; a
// second reason added during a pause does not. Without a pause control the change is never called.
void EventPump::changingPause(const std::function<void(PauseControl&)>& change) {
    if (!m_pause) return;
    const bool was = m_pause->paused();
    change(*m_pause);
    // A button or key held as the game stops would be held still when it goes on.
    if (!was && m_pause->paused()) letGo();
}

// Needs a window; both callers check for one. The window's size is refreshed first because the
// getters are read straight after.
void EventPump::resized() {
    m_window->refreshSize();
    setPixelSize(m_window->width(), m_window->height(), m_window->pixelScaleX(), m_window->pixelScaleY());
}

bool EventPump::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    const uint64_t now = SDL_GetTicks64();
    // A long gap (a stall, a minimised window) steers no further than a frame would.
    const double dt = m_lastPadTicks ? std::min(0.05, static_cast<double>(now - m_lastPadTicks) / 1000.0) : 0.0;
    // Stored on every pump, even when the pad is not applied. Zero stands for no earlier pump and
    // gives a step of 0; after that a gap of 16 ms gives 0.016 and one of 200 ms is cut to 0.05.
    m_lastPadTicks = now;
    if (m_pointerInput) applyPad(dt);
    return !m_quit;
}

bool EventPump::waitAndPump(int ms) {
    SDL_Event e;
    // The wait takes its event off the queue, so it has to be handled here; pump then takes
    // whatever else is queued.
    if (SDL_WaitEventTimeout(&e, ms)) handle(e);
    return pump();
}

// SDL's finger ids are large and arbitrary; Input's are small: each finger
// down takes the lowest free slot.
int EventPump::fingerSlot(int64_t id, bool create) {
    // Every slot is searched for the id before a free one is taken, or a finger already down could
    // get a second slot. With fingers in slots 0 and 1, lifting the first lets the next new finger
    // take 0 while the other stays on 1.
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (m_fingers[i].used && m_fingers[i].id == id) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < m_fingers.size(); ++i)
        if (!m_fingers[i].used) {
            m_fingers[i] = {id, true};
            return static_cast<int>(i);
        }
    m_fingers.push_back({id, true});
    return static_cast<int>(m_fingers.size() - 1);
}

void EventPump::releaseFinger(int64_t id) {
    // The entry is only marked free, not erased, so the slot numbers of the other fingers do not
    // shift.
    for (auto& f : m_fingers)
        if (f.used && f.id == id) f.used = false;
}

void EventPump::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        // Closing the last window makes SDL send both a window close and a quit; the flag, shared
        // with the close case, tells the world once.
        if (!m_quit) {
            m_quit = true;
            m_world.sendApplicationQuit();
        }
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m_focused) {
                m_focused = true;
                m_world.sendApplicationFocus(true);
                changingPause([](PauseControl& p) { p.set(PauseControl::Reason::Unfocused, false); });
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Letting go is done directly here because changingPause would skip it without a pause
            // control, or when the game was already paused.
            if (m_focused) {
                m_focused = false;
                // Buttons released outside the window would otherwise stay held.
                letGo();
                m_world.sendApplicationFocus(false);
                changingPause([](PauseControl& p) { p.set(PauseControl::Reason::Unfocused, true); });
            }
            break;
        // A hidden window (the page in a background tab) is as good as minimised.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // The flag is shared with the app background events below, so a window that is both
            // hidden and minimised sends one pause message.
            if (!m_minimized) {
                m_minimized = true;
                m_world.sendApplicationPause(true);
                changingPause([](PauseControl& p) { p.set(PauseControl::Reason::Minimized, true); });
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (m_minimized) {
                m_minimized = false;
                m_world.sendApplicationPause(false);
                changingPause([](PauseControl& p) { p.set(PauseControl::Reason::Minimized, false); });
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (m_window) resized();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!m_quit) {
                m_quit = true;
                m_world.sendApplicationQuit();
            }
            break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!m_pointerInput) break;
        // Touches arrive as finger events; their made-up mouse twins would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // The frame's bounds are tested against window pixels, while Input and the pause control
        // get the frame position.
        const Vec2 window(e.button.x * m_scaleX, e.button.y * m_scaleY);
        const Vec2 at = m_box.toFrame(window);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (paused()) {
            // A release is passed on wherever it happens, so a press begun inside the frame and
            // let go over the bars still ends.
            if (!down) m_pause->pointerUp(at);
            else if (m_box.contains(window)) m_pause->pointerDown(at);
            break;
        }
        if (down) {
            // The bars beside the frame are no part of the game.
            if (!m_box.contains(window)) break;
            m_mouseHeld = true;
            m_input.pointerDown(at);
        } else if (m_mouseHeld) {
            // Only a press that was passed on gets a release; one begun on the bars, or cut short
            // by letGo, does not.
            m_mouseHeld = false;
            m_input.pointerUp(at);
        }
        break;
    }
    case SDL_MOUSEMOTION:
        if (!m_pointerInput || paused()) break;
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        m_input.pointerMove(m_box.toFrame({e.motion.x * m_scaleX, e.motion.y * m_scaleY}));
        break;
    case SDL_MOUSEWHEEL:
        if (!m_pointerInput || paused() || e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // SDL reports flipped wheels with the sign reversed, so a flipped -1 scrolls as 1.
        m_input.scroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!m_pointerInput) break;
        // SDL gives fractions of the window; Input wants pixels of the frame.
        const Vec2 window(e.tfinger.x * static_cast<float>(m_width), e.tfinger.y * static_cast<float>(m_height));
        // The mouse scales play no part here: a finger at 0.5 across a window 1920 pixels wide is
        // at pixel 960.
        const Vec2 p = m_box.toFrame(window);
        const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (paused()) {
            if (e.type == SDL_FINGERDOWN && m_box.contains(window)) m_pause->pointerDown(p);
            else if (e.type == SDL_FINGERUP) m_pause->pointerUp(p);
            break;
        }
        if (e.type == SDL_FINGERDOWN) {
            // A finger put down on the bars gets no slot, so its moves and its lift are ignored
            // even if it slides into the frame.
            if (m_box.contains(window)) m_input.touchBegan(fingerSlot(id, true), p);
        } else if (e.type == SDL_FINGERMOTION) {
            if (int slot = fingerSlot(id, false); slot >= 0) m_input.touchMoved(slot, p);
        } else {
            // The touch is ended before the finger is released, since the slot can be looked up
            // only while it is in use.
            if (int slot = fingerSlot(id, false); slot >= 0) m_input.touchEnded(slot, p);
            releaseFinger(id);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key counts as one press; the system's auto-repeat is dropped.
        if (e.key.repeat) break;
        const bool down = e.type == SDL_KEYDOWN;
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        const SDL_Scancode code = e.key.keysym.scancode;
        KeyMap& keys = m_world.system<KeyMap>();
        if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
            // Escape is always back, and while a key is awaited it only cancels the wait.
            if (!down) break;
            if (keys.capturing() && !paused()) keys.capture("");
            else changingPause([](PauseControl& p) { p.back(); });
            break;
        }
        if (code == SDL_SCANCODE_F3) {
            // Handled before the routing, press and release alike, so F3 never reaches the key
            // map.
            if (down && onStats) onStats();
            break;
        }
        // The keypad's Enter is Return's twin, whatever Return was put on.
        const char* name = code == SDL_SCANCODE_KP_ENTER ? "Return" : SDL_GetScancodeName(code);
        // SDL gives an empty name for a key it does not know.
        if (!name || !*name) break;
        // Only presses are dropped here; releases still go on to the routing.
        if (keys.capturing() && paused() && down) break;
        // The routing stands first in the condition so that it runs for releases too; muting
        // happens on the press alone.
        if (routeNamedKey(m_world, m_pad, name, down, shift) == KeyAction::Sound && down && onMute) onMute();
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // SDL sends a controller's button and axis events only once it is open. Here which is a
        // device index, but in the removal event it is an instance id, hence the different lookup
        // there.
        SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
        // A pad pulled out mid-run lets go of everything it held.
        m_pad.setRun(PadControls::Run::PadButton, false);
        m_pad.setTrigger(0);
        m_pad.setStick(0);
        m_pad.setSteer(PadControls::Steer::PadLeft, false);
        m_pad.setSteer(PadControls::Steer::PadRight, false);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: routeKey(m_world, m_pad, GameKey::PadA, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: routeKey(m_world, m_pad, GameKey::PadLeft, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: routeKey(m_world, m_pad, GameKey::PadRight, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: routeKey(m_world, m_pad, GameKey::PadUp, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: routeKey(m_world, m_pad, GameKey::PadDown, down); break;
        case SDL_CONTROLLER_BUTTON_B:
            // Back and pause act on the press alone and bypass the key routing, unlike the buttons
            // above, whose releases matter as well.
            if (down) changingPause([](PauseControl& p) { p.back(); });
            break;
        case SDL_CONTROLLER_BUTTON_START:
            if (down) changingPause([](PauseControl& p) { p.toggle(); });
            break;
        default: break;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        // Stick values run from -32768 to 32767, so 16384 becomes about 0.5 and the far left falls
        // a hair below -1. The trigger starts at 0 and gives 0 to 1.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m_pad.setStick(static_cast<float>(e.caxis.value) / 32767.0f);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
            m_pad.setTrigger(static_cast<float>(e.caxis.value) / 32767.0f);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Mobile systems report leaving the app this way; if the window events already marked it
        // minimised, nothing is sent again.
        if (!m_minimized) {
            m_minimized = true;
            m_world.sendApplicationPause(true);
            changingPause([](PauseControl& p) { p.set(PauseControl::Reason::Minimized, true); });
        }
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (m_minimized) {
            m_minimized = false;
            m_world.sendApplicationPause(false);
            changingPause([](PauseControl& p) { p.set(PauseControl::Reason::Minimized, false); });
        }
        break;
    default: break;
    }
}

} // namespace engine
