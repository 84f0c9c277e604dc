#pragma once
#include "engine/core/Math.h"

namespace engine {

class Input;

// Keys and game controllers drive the crowd as a finger would: holding the
// run control presses the primary pointer in the lower middle of the screen,
// and steering drags it sideways while it is held. So every screen that
// listens to the pointer works with a keyboard or a pad unchanged.
//
// Sources are kept apart (the keyboard's left and right, the pad's stick and
// its pad buttons): the pointer is held while any run source is, and the
// steering is the sum of them, clamped to one full speed.
class PadControls {
public:
    enum class Run { Key, PadButton, PadTrigger, kCount };
    enum class Steer { KeyLeft, KeyRight, PadLeft, PadRight, kCount };

    // Sideways drag at full steering, in screen widths per second.
    static constexpr float kSteerWidthsPerSecond = 0.9f;
    // Where the press lands, as fractions of the screen (x, y from the top).
    static constexpr float kPressX = 0.5f, kPressY = 0.78f;
    // Stick and trigger values below this read as rest.
    static constexpr float kDeadZone = 0.25f;
    // With steering presses on, a press made by steering alone moves this
    // share of the screen's width at once, so it never reads as a tap.
    static constexpr float kSteerPressNudge = 0.05f;

    void setRun(Run source, bool held);
    void setSteer(Steer source, bool held);
    // The stick: -1 (left) to 1 (right); inside the dead zone it is at rest.
    void setStick(float x);
    // A trigger from 0 to 1: past the dead zone it holds the run.
    void setTrigger(float value) { setRun(Run::PadTrigger, value > kDeadZone); }
    // On (tap to run): steering alone holds the pointer too, so keys and the
    // pad steer a run that no held control keeps going.
    void setSteeringPresses(bool on) { m_steeringPresses = on; }

    bool running() const;
    // -1 to 1.
    float steering() const;

    // Feeds Input for `dt` seconds on a screen of the given size: a press,
    // the drag, or the release. Does nothing while the pointer is the mouse's
    // or a finger's (`pointerBusy`), so the two never fight.
    void apply(Input& input, Vec2 screenSize, double dt, bool pointerBusy);

    // Focus lost: every control let go. The pointer itself is lifted by
    // Input::releaseAll, so this forgets its press too.
    void releaseAll();
    bool pressing() const { return m_pressing; }

private:
    bool m_run[static_cast<int>(Run::kCount)] = {};
    bool m_steer[static_cast<int>(Steer::kCount)] = {};
    float m_stick = 0;
    bool m_pressing = false;
    bool m_steeringPresses = false;
    Vec2 m_at{0.0f};
    bool holding() const { return running() || (m_steeringPresses && steering() != 0); }
};

} // namespace engine
