#pragma once
#include <string>
#include <vector>

#include "app/Options.h"

// Parses the command line. On a usage error `error` is set and the caller
// prints it with the usage text and exits with code 2.
struct CommandLine {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }

    static CommandLine parse(const std::vector<std::string>& args);
    static std::string usage();
};
