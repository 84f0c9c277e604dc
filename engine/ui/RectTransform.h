#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Layout of a UI object inside its parent's rect (classic anchors):
// - the anchors are fractions of the parent's rect (0,0 bottom-left, 1,1
//   top-right; y up); equal anchors pin a point, unequal ones stretch;
// - the size is the anchors' span plus sizeDelta;
// - anchoredPosition places the pivot (a fraction of this rect) relative to
//   the anchor point that the pivot picks between the anchors.
// Units are canvas units (reference pixels on a screen-space canvas).
//
// The rect transform positions its object's Transform: the local x and y
// are the pivot's place in the parent's space, so tweens and code may move
// the Transform (local or world) and the anchored position follows; writing
// anchoredPosition moves the Transform at the next layout (the setters do it
// at once). Local z, rotation and scale stay the Transform's own and show
// when drawn. Layout runs when a canvas or rect transform is enabled, at the
// start and end of every frame, and before every hit test; only active
// objects under a canvas are placed (a hidden one keeps its last place
// until it is shown, and is laid out as it is shown). An object in a UI tree without a rect transform
// counts as a rect of its parent's size centred on its own origin.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 anchoredPosition{0.0f, 0.0f};

    static void describe(TypeBuilder<RectTransform>& t);

    // The rect in the object's own units, the pivot at the origin.
    const UiRect& rect() const { return m_rect; }
    // Corners in world space (screen-space canvases: y-up screen pixels):
    // bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    // Bounds in canvas units, origin at the canvas's bottom-left corner, y up.
    UiRect rectInCanvas() const;
    // Bounds on screen in pixels, origin top-left (min is the top-left corner).
    UiRect screenRect() const;
    // Centre of the rect on screen, pixels, origin top-left.
    Vec2 screenCenter() const;

    // Setters that lay out this object and its children at once.
    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    // Lays out this object and its children now (after writing fields).
    void apply();

    void onEnable() override;

    // Used by the layout pass: computes the rect from the parent's rect (in
    // the parent's own units) and, when `place`, syncs the Transform.
    // Returns whether the Transform was placed from the fields (rather than
    // the fields taken from a moved Transform, or not placed at all).
    bool layout(const UiRect& parentRect, bool place);
    // Used by canvases for their own rect.
    void setComputedRect(const UiRect& r) { m_rect = r; }

private:
    UiRect m_rect{{-50.0f, -50.0f}, {50.0f, 50.0f}};
    bool m_synced = false;
    Vec2 m_syncedAnchored{0.0f};
    Vec2 m_syncedLocal{0.0f};
};

} // namespace engine
