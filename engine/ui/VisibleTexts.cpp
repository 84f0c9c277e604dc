/*
 * Filters the UI system's draw lists down to readable texts. Each text item is tested for size,
 * then (in world space) for lying before its camera, then for touching the screen, and is copied
 * out in draw order. A world without a UiSystem gives an empty list.
 */
#include "engine/ui/VisibleTexts.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"

namespace engine {

namespace {

// Partial overlap is enough; a rect that only touches an edge, such as max.x == 0, is off.
bool onScreen(const UiRect& r, const Screen& s) {
    return r.max.x > 0 && r.max.y > 0 && r.min.x < static_cast<float>(s.width()) &&
           r.min.y < static_cast<float>(s.height());
}

// Before the camera: the rect's centre lies past the near plane.
bool beforeCamera(const UiDrawItem& d, const Camera& cam) {
    const Vec3 centre = (d.worldCorners[0] + d.worldCorners[2]) * 0.5f;
    return cam.worldToViewportPoint(centre).z > cam.nearClipPlane;
}

} // namespace

std::vector<VisibleText> visibleTexts(World& world) {
    std::vector<VisibleText> out;
    UiSystem* ui = world.findSystem<UiSystem>();
    if (!ui) return out;
    const Screen* screen = world.findSystem<Screen>();
    for (const UiCanvasDraw& canvas : ui->drawLists()) {
        const bool inWorld = canvas.renderMode == RenderMode::WorldSpace;
        // Also keeps the camera dereference below valid.
        if (inWorld && !canvas.camera) continue;
        for (const UiDrawItem& d : canvas.items) {
            if (!d.text) continue;
            const Vec2 size = d.localRect.size();
            if (size.x <= 0 || size.y <= 0) continue;
            if (inWorld && !beforeCamera(d, *canvas.camera)) continue;
            if (screen && !onScreen(d.screenRect, *screen)) continue;
            const GameObject& o = d.text->gameObject();
            const Text& t = *d.text;
            const Text::FitMemo& fit = t.fitMemo;
            // The memo counts only if it was made for the current text and font size; fontSize > 0
            // guards the division below.
            const bool fitted = fit.text == t.text && fit.fontSize == t.fontSize && t.fontSize > 0 && fit.fit.size > 0;
            // With fontSizePx 40, fontSize 20 and a fit of 15, drawn is 40 * 15 / 20 = 30.
            const float drawn = fitted ? d.fontSizePx * fit.fit.size / static_cast<float>(t.fontSize) : d.fontSizePx;
            out.push_back({&o, o.path(), t.text, d.screenRect, d.color, d.fontSizePx, drawn, t.bold, inWorld});
        }
    }
    return out;
}

} // namespace engine
