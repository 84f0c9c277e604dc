#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/frame/InstanceBatcher.h"
#include "engine/ui/Image.h"

namespace engine {

class Graphic;

// Where the frame is seen from.
struct RenderView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// Interface items go to one of two layers: canvases standing in the world
// (drawn in 3D with depth, before the particles) or the screen (on top).
enum class FrameLayer : uint8_t { World, Screen };

// One instanced draw: `count` instances of the description's list from `first`.
struct FrameMeshBatch {
    MeshKey key;
    bool transparent = false;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct FrameParticle {
    Vec4 positionSize;
    Vec4 color;
};

// A canvas that drew something, in drawing order.
struct FrameCanvas {
    FrameLayer layer = FrameLayer::Screen;
    int sortingOrder = 0;
};

// One image or text of the interface. Its own units run from the top-left
// corner of its rect, y down; `transform` takes them where it is drawn (the
// world for world-space canvases, screen pixels with y down otherwise).
struct FrameUiItem {
    enum class Kind : uint8_t { Image, Text };
    Kind kind = Kind::Image;
    FrameLayer layer = FrameLayer::Screen;
    uint16_t canvas = 0;            // index into FrameDescription::canvases
    Mat4 transform{1.0f};
    Vec2 size{0.0f};                // the rect, in the item's units
    Vec4 color{1.0f};               // straight alpha
    uint32_t textOffset = 0;        // the sprite's name or the text, in the description's characters
    uint32_t textLength = 0;
    const Graphic* source = nullptr; // who drew it: to compare only (it may be gone after the world steps)

    // Images. A fill is the triangle fan of fillPoints (item units; none: the
    // whole rect). A straight fill also sets the clip, the box it keeps, so a
    // nine-sliced sprite can be sliced first and then cut.
    bool preserveAspect = false;
    bool radial = false;
    bool clipped = false;
    uint8_t fillCount = 0;
    bool filled = false;            // a fill method is set (fillCount 0 then: nothing shows)
    Vec2 clipMin{0.0f}, clipMax{0.0f};
    Vec2 fillPoints[Image::kMaxFillPoints];

    // Texts.
    float fontSize = 0;             // in the item's units
    float rasterPixels = 0;         // the size on screen, which picks the glyph raster
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool wrap = true;
};

// Everything one frame draws, as plain lists, filled by FrameBuilder and read
// by a submitter (the GL renderer, or the null one of headless tests). Its
// lists are cleared and refilled every frame, never freed, so a steady frame
// allocates nothing.
struct FrameDescription {
    RenderView view;
    int width = 0, height = 0;
    Vec4 skyTop{0.37f, 0.74f, 0.95f, 1.0f};
    Vec4 skyBottom{0.80f, 0.93f, 1.0f, 1.0f};

    // Meshes: opaque batches first, then see-through ones.
    std::vector<FrameMeshBatch> batches;
    std::vector<MeshInstance> instances;
    std::vector<ShadowInstance> shadows;
    std::vector<FrameParticle> particles;
    // The interface, back to front.
    std::vector<FrameCanvas> canvases;
    std::vector<FrameUiItem> items;
    std::string characters; // sprite names and texts, back to back
    std::string language;   // the language shown: which font goes first for a character

    // A text item's text, an image's sprite name (empty: a plain rectangle).
    std::string_view text(const FrameUiItem& item) const {
        return std::string_view(characters).substr(item.textOffset, item.textLength);
    }
    std::string_view spriteName(const FrameUiItem& item) const { return text(item); }
    void clear();
};

} // namespace engine
