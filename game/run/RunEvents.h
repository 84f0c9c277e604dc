#pragma once
#include <functional>

#include "engine/core/Action.h"
#include "engine/core/KeptStatic.h"
#include "engine/core/Math.h"

namespace engine {
class Component;
}

// How a run ended, for those who celebrate it.
enum class runEnd {
    LostInBattle, // the crowd fell in the castle battle
    WonAtCastle,  // the castle's gate fell
    WonAtChest,   // the gold chest of a bonus level burst
};

// What the run tells the rest of the game. The siege, the crowd, the panels
// and the meta screens listen (each owning its callback and removing it when
// it goes), so the run folder needs none of them.
namespace runEvents {

// A key was picked up (and counted in the profile).
inline engine::Action<> keyTaken = engine::keep(keyTaken, {}, "runEvents::keyTaken");
// The crowd's shot hit the gate while the gate may fall.
inline engine::Action<> gateReached = engine::keep(gateReached, {}, "runEvents::gateReached");
// The ending's celebration starts; the result panel follows from the run.
inline engine::Action<runEnd> runEnded = engine::keep(runEnded, {}, "runEvents::runEnded");
// The gold chest burst: its coins fly from this viewport point.
inline engine::Action<engine::Vec3> chestBurst = engine::keep(chestBurst, {}, "runEvents::chestBurst");
// A level was built; `again` on every build after the scene's first.
inline engine::Action<bool> levelBuilt = engine::keep(levelBuilt, {}, "runEvents::levelBuilt");
// Asked before the start area takes a press: a listener whose screen lies over
// the main screen (outside the panel switcher) sets the answer.
inline engine::Action<bool&> mainScreenCovered = engine::keep(mainScreenCovered, {}, "runEvents::mainScreenCovered");
// Runs the loading bar as a sequence of `on`, when a loading screen is there;
// false without one (the loader then goes straight to the main screen).
inline std::function<bool(engine::Component& on)> runLoadingBar =
    engine::keep(runLoadingBar, {}, "runEvents::runLoadingBar");

} // namespace runEvents
