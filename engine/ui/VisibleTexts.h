#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class World;

// A text a player can read now, with the path of its object.
struct VisibleText {
    const GameObject* object = nullptr;
    std::string path;
    std::string text;
    UiRect screenRect;   // pixels, origin top-left
    Color color;         // as drawn: the text's colour x tint x group alpha
    float fontSizePx = 0;
    float drawnPx = 0;    // after the fit shrank it to its rect (the last frame built); else fontSizePx
    bool bold = false;
    bool inWorld = false; // on a canvas that stands in the world
};

// The texts of every canvas in draw order (world-space canvases first, then
// screen-space ones by sorting order, each back to front), as drawn at the end
// of the last frame. Left out: what draws nothing (inactive, disabled, empty,
// transparent, a rect of no size), what lies wholly off the screen, and
// world-space texts behind their camera or with no camera to see them.
std::vector<VisibleText> visibleTexts(World& world);

} // namespace engine
