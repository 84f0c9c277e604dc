#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

// A text a player can read now, with the path of its object.
struct VisibleText {
    const GameObject* object = nullptr;
    std::string path;
    std::string text;
};

// The texts of every canvas in draw order (world-space canvases first, then
// screen-space ones by sorting order, each back to front), as drawn at the end
// of the last frame. Left out: what draws nothing (inactive, disabled, empty,
// transparent, a rect of no size), what lies wholly off the screen, and
// world-space texts behind their camera or with no camera to see them.
std::vector<VisibleText> visibleTexts(World& world);

} // namespace engine
