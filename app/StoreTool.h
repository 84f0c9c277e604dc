#pragma once
#include <ostream>
#include <string>
#include <vector>

// `bannerroad store ...`: reads and edits the saved progress from the command
// line. `args` are the words after "store". Returns the exit code: 0 done,
// 1 failed (absent key, file unusable), 2 bad usage.
int runStoreTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
