#pragma once
#include "app/Options.h"

// The game as a web page: the same set-up as the window, one frame per
// browser frame through emscripten_set_main_loop (main returns, the game
// lives on), saves synced to IndexedDB after each commit. Headless runs
// (autoplay, scripts: the page's test hooks) play in one go as the headless
// driver does. Returns the exit code of the start.
int runWeb(const Options& options);
