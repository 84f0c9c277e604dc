/*
 * Works out how long the process has been running by setting the start time the kernel recorded
 * against the boot clock, and prints the collected marks as one line in the order they were added.
 */
#include "app/StartupTimings.h"

#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

double StartupTimings::msSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start, in clock ticks since boot;
    // CLOCK_BOOTTIME counts from the same moment.
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')'); // the name may hold spaces
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    if (close == std::string::npos) return 0;
    // Skipping ") " leaves the stream at field 3, which is why the loop counts from 3.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i) {
        if (i == 22) {
            const double ticks = std::strtod(field.c_str(), nullptr);
            const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
            // With 100 ticks a second, a start at tick 250000 is 2500000 ms after boot, so a clock
            // of 2500080 ms gives 80.
            return hz > 0 ? nowMs - ticks * 1000.0 / hz : 0;
        }
    }
    return 0;
}

std::string StartupTimings::line() const {
    std::ostringstream out;
    out << "timings:";
    for (size_t i = 0; i < m_marks.size(); ++i)
        out << (i ? ", " : " ") << m_marks[i].what << " " << std::lround(m_marks[i].ms) << " ms";
    return out.str();
}
