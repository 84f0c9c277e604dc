#pragma once

class Application;

// The game in a window: opens it, starts the renderer, the sound device and
// the sponsored-video overlay, loads the first scene and runs frames on
// measured time until the window closes. With --screenshot it saves the
// window as a PNG after --exit-after seconds (or the first frame) and quits;
// with --script it plays the script at 60 frames a second, drawing every
// frame, and its screenshot steps save the window. Returns the process exit
// code: 0, 1 when something failed, 2 for a malformed script.
int runDesktop(Application& app);
