/*
 * Turns visibility and pause into one decision per loop turn and acts on it, handing the choice
 * back to the loop.
 */
#include "engine/platform/LoopTurn.h"

#include "engine/core/World.h"
#include "engine/platform/PauseControl.h"
#include "engine/ui/UiSystem.h"

namespace engine {

LoopTurn chooseLoopTurn(bool hidden, const PauseControl& pause) {
    // Hidden is tested first, so a window both minimised and paused waits without even a layout.
    if (hidden) return LoopTurn::Wait;
    return pause.paused() ? LoopTurn::Hold : LoopTurn::Step;
}

LoopTurn runLoopTurn(World& world, bool hidden, const PauseControl& pause,
                     const std::function<void(double)>& step, double dt) {
    const LoopTurn turn = chooseLoopTurn(hidden, pause);
    if (turn == LoopTurn::Hold) world.system<UiSystem>().layout();
    else if (turn == LoopTurn::Step) step(dt);
    return turn;
}

} // namespace engine
