#pragma once
#include <string>
#include <vector>

// Milestones of the start, in milliseconds since the program's own code
// began to run (the dynamic loader's few milliseconds before it do not count,
// nor anything a script that exec'ed the game did first).
class StartupTimings {
public:
    static double msSinceProgramStart();
    void mark(std::string what) { m_marks.push_back({std::move(what), msSinceProgramStart()}); }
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
