/*
 * Holds an image's fill settings and computes the outline of its visible part. fillShape() returns
 * a quad for no fill or a straight fill; a radial fill instead walks round the rect from the start
 * direction, adding the corners that the sweep passes. Amounts go through clamp01() both when set
 * and when read.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::describe(TypeBuilder<Image>& t) {
    t.inherit<Graphic>()
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::m_fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect);
    t.op("setFillAmount", &Image::setFillAmount).op("setSprite", &Image::setSprite);
    t.rule([](const Image& i, RuleReport& r) {
        // Radial fills have four start sides and straight ones two; without a fill the origin is
        // not checked.
        const int last = i.fillMethod == FillMethod::Radial360 ? 3 : 1;
        if (i.fillMethod != FillMethod::None && (i.fillOrigin < 0 || i.fillOrigin > last))
            r.fail("fillOrigin", "must be 0 to " + std::to_string(last) + " for this fill method");
    });
}

// NaN needs its own test, because std::clamp would return it unchanged.
static float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Content writes the field directly, so the getter clamps as well.
float Image::fillAmount() const { return clamp01(m_fillAmount); }
void Image::setFillAmount(float amount) { m_fillAmount = clamp01(amount); }

int Image::fillShape(const UiRect& r, FillMethod method, int origin, bool clockwise, float amount,
                     Vec2 out[kMaxFillPoints]) {
    amount = clamp01(amount);
    auto quad = [&](Vec2 a, Vec2 b) {
        out[0] = {a.x, a.y};
        out[1] = {a.x, b.y};
        out[2] = {b.x, b.y};
        out[3] = {b.x, a.y};
        return 4;
    };
    switch (method) {
    case FillMethod::None:
        return quad(r.min, r.max);
    case FillMethod::Horizontal: {
        if (amount <= 0) return 0;
        const float w = r.width() * amount;
        // Origin 1 fills from the right and other values from the left: 0.25 of a 200 wide rect
        // shows the 50 units at that side.
        return origin == 1 ? quad({r.max.x - w, r.min.y}, r.max) : quad(r.min, {r.min.x + w, r.max.y});
    }
    case FillMethod::Vertical: {
        if (amount <= 0) return 0;
        const float h = r.height() * amount;
        return origin == 1 ? quad({r.min.x, r.max.y - h}, r.max) : quad(r.min, {r.max.x, r.min.y + h});
    }
    case FillMethod::Radial360:
        break;
    }
    if (amount <= 0) return 0;
    const Vec2 c = r.center();
    const Vec2 half = r.size() * 0.5f;
    // Angle of the start direction (maths convention, radians) and the sense of the sweep.
    static const float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sense = clockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float sweep) {
        const float a = start + sense * sweep;
        const Vec2 d(std::cos(a), std::sin(a));
        // Finds the distance along the ray to the nearer side. A component close to zero is
        // skipped, since its side is never met and the division would blow up. With half size (50,
        // 30) at 45 degrees the top is met first, at (30, 30) from the centre.
        float t = 1e30f;
        if (std::fabs(d.x) > 1e-7f) t = std::min(t, half.x / std::fabs(d.x));
        if (std::fabs(d.y) > 1e-7f) t = std::min(t, half.y / std::fabs(d.y));
        return c + d * t;
    };
    // Corners in the order the sweep meets them.
    float cornerSweep[4];
    const Vec2 corners[4] = {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}};
    Vec2 sorted[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 d = corners[i] - c;
        // Angle from the start to the corner in the sweep's direction, wrapped into one positive
        // turn. From the bottom going clockwise, a square's lower left corner comes at 45 degrees.
        float s = sense * (std::atan2(d.y, d.x) - start);
        s = std::fmod(s, 2 * kPi);
        if (s < 0) s += 2 * kPi;
        cornerSweep[i] = s;
        sorted[i] = corners[i];
    }
    // Insertion sort that moves angles and corners together, so the points go round the outline in
    // order.
    for (int i = 1; i < 4; ++i)
        for (int j = i; j > 0 && cornerSweep[j] < cornerSweep[j - 1]; --j) {
            std::swap(cornerSweep[j], cornerSweep[j - 1]);
            std::swap(sorted[j], sorted[j - 1]);
        }
    // A quarter sweep of a square, clockwise from the bottom, writes four points: centre, bottom
    // middle, lower left corner and left middle. The most is seven: centre, start, four corners
    // and end, which fills kMaxFillPoints.
    const float sweep = amount * 2 * kPi;
    int n = 0;
    out[n++] = c;
    out[n++] = edgePoint(0.0f);
    for (int i = 0; i < 4; ++i)
        if (cornerSweep[i] > 0 && cornerSweep[i] < sweep) out[n++] = sorted[i];
    // A full sweep reuses the start point, so rounding in the sine and cosine cannot leave a gap.
    out[n++] = amount >= 1.0f ? out[1] : edgePoint(sweep);
    return n;
}

} // namespace engine
