#pragma once
#include <functional>

namespace engine {

class PauseControl;
class World;

// What one turn of a window loop (the desktop's and the page's alike) does
// with the world.
enum class LoopTurn {
    Wait,  // nothing can be seen (a minimised window, a hidden page): no step, no frame
    Hold,  // paused for any reason: the world holds still, only the UI is laid out
    Step,  // the world runs one frame
};

LoopTurn chooseLoopTurn(bool hidden, const PauseControl& pause);

// Chooses and carries out the turn: Hold lays out the UI (the pause panel
// follows the window's size), Step calls step(dt). Returns the turn, so the
// loop knows whether to draw.
LoopTurn runLoopTurn(World& world, bool hidden, const PauseControl& pause,
                     const std::function<void(double)>& step, double dt);

} // namespace engine
