#pragma once
#include <string>
#include <vector>

// Runs the game's binary in a window for the gui tests: under xvfb-run when
// no display is set, with Mesa's software rasteriser and a silent audio
// driver, so the tests run the same on a desktop and on CI.
struct GuiProcess {
    int exitCode = -1;
    std::string output; // stdout and stderr together
    bool timedOut = false;

    // Empty when the tests can run here, else what is missing.
    static std::string missingPrerequisite();
    // How the game is started, beyond its arguments: variables ("NAME=value",
    // over the defaults above) and a command that starts it (the game's path
    // and arguments follow that command's words).
    struct Launch {
        std::vector<std::string> environment;
        std::vector<std::string> through;
    };
    static GuiProcess run(const std::vector<std::string>& gameArgs, int timeoutSeconds = 120, const Launch& launch = {});
};
