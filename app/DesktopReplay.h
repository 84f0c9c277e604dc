#pragma once
#include "app/Options.h"

// --replay in a window: the recording plays at its own speed under a scrub
// bar (a click on it moves there; Space pauses, Right and Left go faster and
// slower, Home starts over, Escape quits). Exit code 2 for a recording this
// game refuses, 1 when the window cannot open.
int runDesktopReplay(const Options& options);
