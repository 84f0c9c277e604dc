/*
 * Turns anchors, pivot and size into a rect around the pivot, and keeps the Transform and
 * anchoredPosition in step whichever of them was changed. layout() does this for one object and
 * remembers the values it left behind; the setters write fields and then have UiSystem lay out the
 * subtree. The query methods only read the stored rect and the current matrices, so they show the
 * last layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

bool RectTransform::layout(const UiRect& parent, bool place) {
    const Vec2 ps = parent.size();
    const Vec2 aMin = parent.min + ps * anchorMin;
    const Vec2 aMax = parent.min + ps * anchorMax;
    // With a parent 200 wide, anchors 0 and 1 and a sizeDelta of -20 give a width of 180; equal
    // anchors span 0, leaving sizeDelta alone.
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
    m_rect = UiRect{-pivot * size, (Vec2(1.0f) - pivot) * size};
    if (!place) return false;

    Transform& tr = transform();
    Vec3 local = tr.localPosition();
    const Vec2 now(local.x, local.y);
    bool placed = false;
    // The Transform wins only if it moved while anchoredPosition did not. On the first layout, or
    // when both changed, the field wins.
    if (m_synced && anchoredPosition == m_syncedAnchored && now != m_syncedLocal) {
        // Someone moved the Transform: it stays where they put it.
        anchoredPosition = now - anchorPoint;
    } else {
        placed = true;
        local.x = anchorPoint.x + anchoredPosition.x;
        local.y = anchorPoint.y + anchoredPosition.y;
        tr.setLocalPosition(local);
    }
    m_synced = true;
    m_syncedAnchored = anchoredPosition;
    m_syncedLocal = Vec2(tr.localPosition().x, tr.localPosition().y);
    return placed;
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    const Mat4 m = transform().localToWorldMatrix();
    const Vec2 c[4] = {m_rect.min, {m_rect.min.x, m_rect.max.y}, m_rect.max, {m_rect.max.x, m_rect.min.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i], 0.0f, 1.0f));
}

UiRect RectTransform::rectInCanvas() const {
    Vec3 w[4];
    worldCorners(w);
    Canvas* canvas = UiSystem::rootCanvasOf(gameObject());
    if (!canvas) return UiRect{Vec2(w[0]), Vec2(w[2])};
    const Mat4 inv = canvas->transform().worldToLocalMatrix();
    const UiRect& cr = canvas->rect();
    // Starts inside out, so the first corner replaces both bounds; taking all four keeps the
    // bounds right under rotation.
    UiRect r{Vec2(1e30f), Vec2(-1e30f)};
    for (auto& p : w) {
        // Subtracting the canvas rect's min moves the origin from the canvas pivot to its
        // bottom-left corner.
        const Vec2 q = Vec2(inv * Vec4(p, 1.0f)) - cr.min;
        r.min = glm::min(r.min, q);
        r.max = glm::max(r.max, q);
    }
    return r;
}

UiRect RectTransform::screenRect() const {
    Vec3 w[4];
    worldCorners(w);
    UiRect r{Vec2(1e30f), Vec2(-1e30f)};
    for (auto& p : w) {
        const Vec2 s = UiSystem::uiWorldToScreen(gameObject(), p);
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

Vec2 RectTransform::screenCenter() const {
    const Vec2 c = m_rect.center();
    return UiSystem::uiWorldToScreen(gameObject(), transform().transformPoint(Vec3(c, 0.0f)));
}

void RectTransform::apply() { world().system<UiSystem>().layoutSubtree(gameObject()); }

void RectTransform::setAnchoredPosition(Vec2 p) {
    anchoredPosition = p;
    apply();
}
void RectTransform::setSizeDelta(Vec2 s) {
    sizeDelta = s;
    apply();
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    apply();
}
void RectTransform::setPivot(Vec2 p) {
    pivot = p;
    apply();
}

void RectTransform::onEnable() { apply(); }

} // namespace engine
