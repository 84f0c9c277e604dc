#include "app/StartupTimings.h"

#include <time.h>

#include <cmath>
#include <sstream>

namespace {

double bootClockMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The moment the program's own code first runs, before any other static
// initialiser. The kernel's start time of the process is older when a script
// worked first and then exec'ed the game (scripts/play builds it), since a
// process keeps its start time across exec.
double g_programStartMs = 0;
__attribute__((constructor(101))) void markProgramStart() { g_programStartMs = bootClockMs(); }

} // namespace

double StartupTimings::msSinceProgramStart() { return bootClockMs() - g_programStartMs; }

std::string StartupTimings::line() const {
    std::ostringstream out;
    out << "timings:";
    for (size_t i = 0; i < m_marks.size(); ++i)
        out << (i ? ", " : " ") << m_marks[i].what << " " << std::lround(m_marks[i].ms) << " ms";
    return out.str();
}
