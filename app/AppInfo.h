#pragma once
#include <string>

// Name and version of the program, for --version and reports.
struct AppInfo {
    static std::string name() { return "bannerroad"; }
    static std::string version();
};
