/*
 * Turns SDL's performance counter into frame steps: tick() moves the stored mark and returns the
 * clamped gap, while sinceTick() measures from the same mark, unclamped, and leaves it alone.
 */
#include "engine/platform/FrameClock.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

FrameClock::FrameClock() = default;

double FrameClock::clampStep(double s) { return std::clamp(s, 0.0, kMaxStep); }

double FrameClock::sinceTick() const {
    if (!m_started) return 0;
    return static_cast<double>(SDL_GetPerformanceCounter() - m_last) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double FrameClock::tick() {
    const uint64_t now = SDL_GetPerformanceCounter();
    if (!m_started) {
        m_started = true;
        m_last = now;
        // With no earlier mark to measure from, one 60th stands in.
        return 1.0 / 60.0;
    }
    const double dt = static_cast<double>(now - m_last) / static_cast<double>(SDL_GetPerformanceFrequency());
    m_last = now;
    return clampStep(dt);
}

} // namespace engine
