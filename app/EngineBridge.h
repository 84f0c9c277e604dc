#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/World.h"

// The few engine calls the script driver makes, in one place.
namespace bridge {
void pointerDown(engine::World& w, engine::Vec2 screenPx);
void pointerMove(engine::World& w, engine::Vec2 screenPx);
void pointerUp(engine::World& w, engine::Vec2 screenPx);
void scroll(engine::World& w, float notches);
void setScreenSize(engine::World& w, int width, int height);
// Press and release on the centre of a UI object; false with the reason when
// it is missing, hidden or not interactable.
bool click(engine::World& w, const std::string& path, std::string& why);
}
