#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

namespace engine {

// Something drawn on a canvas over its object's rect: an image or a text.
// A raycast target takes presses even where it is fully transparent (an
// invisible touch area is an image with alpha 0).
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;

    static void describe(TypeBuilder<Graphic>& t);

    // Colour multiplied in by a button that uses this graphic as its target.
    const Color& tint() const { return m_tint; }
    void setTint(const Color& c) { m_tint = c; }

    void setAlpha(float a) { color.a = a; }

private:
    Color m_tint{};
};

} // namespace engine
