#pragma once
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

// How much of an image shows, and from where.
//   Horizontal  origin 0 left, 1 right
//   Vertical    origin 0 bottom, 1 top
//   Radial360   origin 0 bottom, 1 right, 2 top, 3 left; a sweep about the centre
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
constexpr EnumName<FillMethod> kFillMethodNames[] = {{FillMethod::None, "None"},
                                                     {FillMethod::Horizontal, "Horizontal"},
                                                     {FillMethod::Vertical, "Vertical"},
                                                     {FillMethod::Radial360, "Radial360"}};

// A sprite (or a plain colour when the sprite is empty) stretched over the
// object's rect, tinted by its colour, optionally filled part-way.
class Image : public Graphic {
public:
    static constexpr int kMaxFillPoints = 7;

    SpriteName sprite;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false; // the renderer letterboxes the sprite inside the rect

    static void describe(TypeBuilder<Image>& t);

    // Always within 0..1 (a value that is not a number reads as 0).
    float fillAmount() const;
    void setFillAmount(float amount);
    void setSprite(std::string name) { sprite.name = std::move(name); }

    // The visible part of `rect` as a triangle fan around its first point
    // (the rest go round the outline): a quad for the straight fills, the
    // centre then the swept outline for a radial one. Returns the number of
    // points written (0 when nothing shows); at most kMaxFillPoints.
    static int fillShape(const UiRect& rect, FillMethod method, int origin, bool clockwise, float amount,
                         Vec2 out[kMaxFillPoints]);
    int fillShape(const UiRect& rect, Vec2 out[kMaxFillPoints]) const {
        return fillShape(rect, fillMethod, fillOrigin, fillClockwise, fillAmount(), out);
    }

private:
    float m_fillAmount = 1.0f;
};

} // namespace engine
