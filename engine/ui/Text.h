#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A line or block of text in its object's rect. The font size is in canvas
// units (reference pixels on a screen-space canvas); the renderer shapes and
// wraps it.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // false: lines run past the rect's sides
    bool bold = false;

    Text() { color = Color{0.2f, 0.2f, 0.2f, 1.0f}; }

    static void describe(TypeBuilder<Text>& t);

    void setText(std::string s) { text = std::move(s); }
};

} // namespace engine
