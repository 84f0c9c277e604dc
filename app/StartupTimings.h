#pragma once
#include <string>
#include <vector>

// Milestones of the start, in milliseconds since the process began (the
// kernel's start time, so loading the program's libraries counts too).
class StartupTimings {
public:
    static double msSinceProcessStart();
    void mark(std::string what) { m_marks.push_back({std::move(what), msSinceProcessStart()}); }
    // "window 80 ms, renderer 150 ms, ..., first frame 290 ms": each the time
    // at which that step ended.
    std::string line() const;

private:
    struct Mark {
        std::string what;
        double ms;
    };
    std::vector<Mark> m_marks;
};
