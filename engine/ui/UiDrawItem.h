#pragma once
#include <string_view>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class Image;
class Text;
enum class RenderMode;

// One visible graphic as the renderer needs it. Pointers stay valid until
// the world steps again.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr; // exactly one of image and text is set
    const Text* text = nullptr;
    // The rect in the graphic's own units (Image::fillShape works in it) and
    // the matrix from those units to world space (screen-space canvases:
    // y-up screen pixels).
    UiRect localRect;
    Mat4 localToWorld{1.0f};
    // Corners bottom-left, top-left, top-right, bottom-right of the rect.
    Vec3 worldCorners[4];
    Vec2 screenCorners[4];   // pixels, origin top-left
    UiRect screenRect;       // bounds of screenCorners (min is the top-left corner)
    Color color;             // the graphic's colour x button tint x group alpha
    float pixelsPerUnit = 1; // screen pixels per unit of the rect, upright
    float fontSizePx = 0;    // text only: the font size in screen pixels
};

// The visible graphics of one canvas, back to front (hierarchy order: a
// parent before its children, later siblings over earlier ones).
struct UiCanvasDraw {
    const Canvas* canvas = nullptr;
    RenderMode renderMode{};
    int sortingOrder = 0;
    const Camera* camera = nullptr; // world-space canvases: the camera that sees them
    std::vector<UiDrawItem> items;
};

} // namespace engine
