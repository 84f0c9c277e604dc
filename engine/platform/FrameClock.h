#pragma once
#include <cstdint>

namespace engine {

// Measured time between frames for the desktop loop, clamped so a stall (a
// dragged window, a breakpoint) never turns into one huge simulation step.
class FrameClock {
public:
    static constexpr double kMaxStep = 0.1;

    FrameClock();
    // Seconds since the previous tick (the first: one 60th), at most kMaxStep.
    double tick();
    // Seconds since the last tick, without ticking.
    double sinceTick() const;
    // The clamp on its own, for tests.
    static double clampStep(double seconds);

private:
    uint64_t m_last = 0;
    bool m_started = false;
};

} // namespace engine
