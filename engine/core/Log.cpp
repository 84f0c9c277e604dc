#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Locked because a service may finish work on a worker thread and log from there.
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool echo = false;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::info(std::string_view line) { write(Level::Info, line); }
void Log::warning(std::string_view line) { write(Level::Warning, line); }
void Log::error(std::string_view line) { write(Level::Error, line); }

void Log::write(Level level, std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // A runaway log must not eat the memory of a long headless run. The
    // store is sized once for the cap, so a steady frame that logs does not
    // reallocate it.
    constexpr size_t kKeep = 100000;
    if (s.lines.capacity() < kKeep) s.lines.reserve(kKeep);
    if (s.lines.size() >= kKeep) s.lines.erase(s.lines.begin(), s.lines.begin() + kKeep / 2);
    s.lines.emplace_back(line);
    // Warnings and errors always reach the console: they are what a player
    // or a maintainer needs to see when something is off.
    if (s.echo || level != Level::Info) {
        const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::take() {
    std::lock_guard lock(state().mutex);
    std::vector<std::string> out;
    out.swap(state().lines);
    return out;
}
std::vector<std::string> Log::lines() {
    std::lock_guard lock(state().mutex);
    return state().lines;
}
void Log::clear() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
}
void Log::setEcho(bool on) { state().echo = on; }
bool Log::echo() { return state().echo; }

} // namespace engine
