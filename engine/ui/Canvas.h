#pragma once
#include "engine/core/EnumNames.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiRect.h"
#include "engine/view/Camera.h"

namespace engine {

class Screen;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
constexpr EnumName<RenderMode> kRenderModeNames[] = {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                                     {RenderMode::WorldSpace, "WorldSpace"}};

// The root of a UI tree.
//
// Screen-space canvases cover the screen over the 3D view. Their units are
// reference pixels: the reference resolution is scaled to the screen by
// blending, in log space, the width ratio and the height ratio with
// matchWidthOrHeight (0 width, 1 height). The default matches the height,
// as portrait games do: the full 1920 reference pixels always fit top to
// bottom and a wider or narrower screen shows more or less width (stretching
// anchors take it up). The canvas places its Transform itself: centred on
// the screen in y-up pixel space, scaled by the scale factor.
//
// World-space canvases are placed by their Transform like any object (a
// scale of 0.01 makes 100 canvas units one world unit); their size is their
// rect transform's sizeDelta (or the reference resolution without one) and
// presses reach them through worldCamera (or the main camera).
//
// Screen-space canvases are drawn and hit above world-space ones; within
// each kind a higher sortingOrder is on top, then later in the hierarchy.
// A canvas below another canvas is only a part of that canvas's tree.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 1.0f;
    int sortingOrder = 0;
    Ref<Camera> worldCamera;

    static void describe(TypeBuilder<Canvas>& t);

    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const { return m_scale; }
    // The canvas's rect in its own units, pivot at the origin.
    const UiRect& rect() const { return m_rect; }
    // The camera presses on a world-space canvas come through (null: none).
    Camera* eventCamera() const;
    // No canvas above it in the hierarchy.
    bool isRootCanvas() const;

    // Recomputes the scale and rect (and, on screen, places the Transform).
    void refresh(const Screen& screen);

    void onEnable() override;
    void onDisable() override;

private:
    float m_scale = 1.0f;
    UiRect m_rect{{-540.0f, -960.0f}, {540.0f, 960.0f}};
    bool m_warnedResolution = false;
};

} // namespace engine
