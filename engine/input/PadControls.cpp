/*
 * Turns held keys and pad controls into pointer events. The setters only store state; apply(),
 * called with the time step, compares it with m_pressing and sends Input a press, a drag or a
 * release. m_at remembers where that pointer is between calls.
 */
#include "engine/input/PadControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

void PadControls::setRun(Run source, bool held) { m_run[static_cast<int>(source)] = held; }

void PadControls::setSteer(Steer source, bool held) { m_steer[static_cast<int>(source)] = held; }

void PadControls::setStick(float x) {
    // clamp would let a NaN through.
    if (!std::isfinite(x)) x = 0;
    m_stick = std::abs(x) < kDeadZone ? 0.0f : std::clamp(x, -1.0f, 1.0f);
}

bool PadControls::running() const {
    for (bool r : m_run)
        if (r) return true;
    return false;
}

float PadControls::steering() const {
    auto held = [&](Steer s) { return m_steer[static_cast<int>(s)] ? 1.0f : 0.0f; };
    // Opposite sources cancel: right key with the stick at -0.4 gives 0.6.
    const float s = held(Steer::KeyRight) - held(Steer::KeyLeft) + held(Steer::PadRight) - held(Steer::PadLeft) + m_stick;
    return std::clamp(s, -1.0f, 1.0f);
}

void PadControls::apply(Input& input, Vec2 screenSize, double dt, bool pointerBusy) {
    if (m_pressing) {
        if (!holding()) {
            input.pointerUp(m_at);
            m_pressing = false;
            return;
        }
        // Full steering on a 1000 pixel wide screen for 0.02 s drags 18 pixels.
        const float dx = steering() * kSteerWidthsPerSecond * screenSize.x * static_cast<float>(dt);
        if (dx != 0) {
            // The drag may leave the window, as a held mouse may: steering
            // reads the movement, not the place.
            m_at.x += dx;
            input.pointerMove(m_at);
        }
        return;
    }
    if (holding() && !pointerBusy) {
        m_at = Vec2(screenSize.x * kPressX, screenSize.y * kPressY);
        input.pointerDown(m_at);
        m_pressing = true;
        if (!running()) {
            // Sent as a move after the press, since Input counts no movement for the press itself.
            // Steering cannot be zero here, or holding() would be false.
            m_at.x += (steering() < 0 ? -kSteerPressNudge : kSteerPressNudge) * screenSize.x;
            input.pointerMove(m_at);
        }
    }
}

void PadControls::releaseAll() {
    for (bool& r : m_run) r = false;
    for (bool& s : m_steer) s = false;
    m_stick = 0;
    m_pressing = false;
}

} // namespace engine
