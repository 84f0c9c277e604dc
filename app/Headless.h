#pragma once
#include "app/Options.h"

// The headless driver: the game without a window at 60 simulated frames a
// second. Returns the process exit code (0 ok, 1 a step failed, 2 usage).
int runHeadless(const Options& options);

// Loads every content file and prints each problem; 0 when all is well.
int runValidateContent(const Options& options);
