/*
 * Starts the game as a child process, gathers its output through a pipe and reports its exit code,
 * killing it when the time is up. run() repeats an attempt only when xvfb-run itself reported an
 * error. Whether DISPLAY is set decides three things together: which tools are required, whether
 * xvfb-run goes in front of the command, and whether a retry is possible.
 */
#include "GuiProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// A DISPLAY that is set but empty counts as none.
bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

} // namespace

std::string GuiProcess::missingPrerequisite() {
    struct stat st {};
    if (stat(BR_BINARY, &st) != 0) return std::string("the game binary ") + BR_BINARY + " is not built";
    if (haveDisplay()) return {};
    if (!onPath("xvfb-run") || !onPath("Xvfb"))
        return "no DISPLAY and no Xvfb: the gui tests need xvfb and xauth (scripts/deps.sh installs them)";
    if (!onPath("xauth")) return "no DISPLAY and no xauth: xvfb-run needs it (scripts/deps.sh installs it)";
    return {};
}

namespace {
GuiProcess runOnce(const std::vector<std::string>& gameArgs, int timeoutSeconds, int attempt, const GuiProcess::Launch& launch);
}

GuiProcess GuiProcess::run(const std::vector<std::string>& gameArgs, int timeoutSeconds, const Launch& launch) {
    // Tests run side by side: each looks for a free X server number from a
    // start of its own, and tries again if another took it first.
    GuiProcess r;
    for (int attempt = 0; attempt < 4; ++attempt) {
        r = runOnce(gameArgs, timeoutSeconds, attempt, launch);
        // xvfb-run replaces the game's exit code when its own start or clean-up fails
        // (a busy machine, a server number taken meanwhile): run it again.
        if (haveDisplay() || r.output.find("xvfb-run: error:") == std::string::npos) break;
        // Waits longer each time: 0.2 s after the first attempt, 0.4 s after the second.
        usleep(200000 * (attempt + 1));
    }
    return r;
}

namespace {

GuiProcess runOnce(const std::vector<std::string>& gameArgs, int timeoutSeconds, int attempt, const GuiProcess::Launch& launch) {
    GuiProcess r;
    std::vector<std::string> argv;
    if (!haveDisplay()) {
        // Stays within 100 to 899. Process 1000 starts at 100 + 7000 % 800 = 700, and its second
        // attempt at 831.
        const int start = 100 + static_cast<int>((getpid() * 7 + attempt * 131) % 800);
        argv = {"xvfb-run", "-a", "-n", std::to_string(start), "-s", "-screen 0 1280x1024x24"};
    }
    // Placed after xvfb-run, so the launching command already runs inside the virtual display.
    argv.insert(argv.end(), launch.through.begin(), launch.through.end());
    argv.push_back(BR_BINARY);
    argv.insert(argv.end(), gameArgs.begin(), gameArgs.end());

    int fds[2];
    if (pipe(fds) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        // Its own process group, so a timeout takes Xvfb down with it.
        setpgid(0, 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Applied after the defaults and overwriting them, so a test can choose another audio
        // driver.
        for (const std::string& v : launch.environment)
            if (const size_t eq = v.find('='); eq != std::string::npos) setenv(v.substr(0, eq).c_str(), v.c_str() + eq + 1, 1);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execvp(cargv[0], cargv.data());
        // Reached only if the exec failed; _exit keeps the child from running the test program's
        // exit handlers.
        _exit(127);
    }
    close(fds[1]);
    // Without this the read loop would block on a silent game and the deadline would never be
    // checked.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    bool exited = false;
    char buf[4096];
    while (!exited) {
        pollfd p{fds[0], POLLIN, 0};
        poll(&p, 1, 50);
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<size_t>(n));
        if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
        else if (std::chrono::steady_clock::now() > deadline) {
            r.timedOut = true;
            // The negative number signals the whole process group.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            exited = true;
        }
    }
    // Picks up what was written between the last read and the exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // A child ended by a signal, as after a timeout, has no exit code and gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace
