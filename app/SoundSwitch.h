#pragma once

namespace engine {
class World;
}

// The desktop's M key: the game's own sound switch, so the sound button,
// the saved setting ("onOffSound") and the listener volume agree. In the
// run scene the sound service flips it (and shows the button's new
// sprite); elsewhere the setting and the volume change here, and the run
// scene's sound service applies them when it starts.
namespace soundSwitch {
void flip(engine::World& world);
// Whether the saved setting has the sound on.
bool on();
}
