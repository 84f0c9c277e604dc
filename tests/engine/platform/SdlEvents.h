#pragma once
// Events the tests feed to the pump as SDL would deliver them.
#include <SDL2/SDL.h>

inline SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
