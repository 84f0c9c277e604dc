/*
 * Sizes a canvas and registers it with the UiSystem while it is enabled. refresh() has two paths:
 * a world-space canvas takes its rect from its own size and pivot at scale 1, while a screen-space
 * one derives scale and rect from the screen and overwrites its Transform and rect transform to
 * match.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/view/Screen.h"

namespace engine {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("worldCamera", &Canvas::worldCamera);
    t.rule([](const Canvas& c, RuleReport& r) {
        if (!(c.referenceResolution.x > 0) || !(c.referenceResolution.y > 0))
            r.fail("referenceResolution", "both sides must be positive");
        if (!(c.matchWidthOrHeight >= 0 && c.matchWidthOrHeight <= 1))
            r.fail("matchWidthOrHeight", "must be between 0 (width) and 1 (height)");
    });
}

Camera* Canvas::eventCamera() const {
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main(world());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::refresh(const Screen& screen) {
    RectTransform* rt = getComponent<RectTransform>();
    if (renderMode == RenderMode::WorldSpace) {
        m_scale = 1.0f;
        const Vec2 size = rt ? rt->sizeDelta : referenceResolution;
        const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        // The pivot lies at the origin: size 400 x 200 with pivot (0, 0.5) gives a rect from (0,
        // -100) to (400, 100).
        m_rect = UiRect{-pivot * size, (Vec2(1.0f) - pivot) * size};
        if (rt) rt->setComputedRect(m_rect);
        return;
    }
    Vec2 ref = referenceResolution;
    if (!(ref.x > 0) || !(ref.y > 0)) {
        // Logged once per canvas, as refresh() may run again while the value is still bad.
        if (!m_warnedResolution)
            Log::error("canvas " + gameObject().path() + ": reference resolution must be positive; using 1080 x 1920");
        m_warnedResolution = true;
        ref = Vec2(1080.0f, 1920.0f);
    }
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    // std::clamp would let NaN through into the scale, so NaN counts as 1, matching the height.
    const float m = std::isnan(matchWidthOrHeight) ? 1.0f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving as equals: ratios 2 and 0.5 at match 0.5
    // give scale 1, where a plain average would give 1.25.
    m_scale = std::exp2(std::log2(w / ref.x) * (1.0f - m) + std::log2(h / ref.y) * m);
    const Vec2 size(w / m_scale, h / m_scale);
    m_rect = UiRect{-size * 0.5f, size * 0.5f};

    Transform& tr = transform();
    tr.setPosition(Vec3(w * 0.5f, h * 0.5f, 0.0f));
    tr.setRotation(Quat(1, 0, 0, 0));
    tr.setLocalScale(Vec3(m_scale));
    // These values are overwritten on each screen-space refresh, so changes made to them elsewhere
    // do not last.
    if (rt) {
        rt->anchorMin = rt->anchorMax = Vec2(0.0f);
        rt->pivot = Vec2(0.5f);
        rt->sizeDelta = size;
        rt->anchoredPosition = Vec2(0.0f);
        rt->setComputedRect(m_rect);
    }
}

void Canvas::onEnable() {
    UiSystem& ui = world().system<UiSystem>();
    ui.addCanvas(*this);
    // Lays the tree out at once, after the canvas has been registered.
    ui.layoutSubtree(gameObject());
}

void Canvas::onDisable() {
    if (auto* ui = world().findSystem<UiSystem>()) ui->removeCanvas(*this);
}

} // namespace engine
