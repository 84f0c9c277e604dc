#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlyphCache.h"
#include "engine/ui/TextFit.h"

namespace engine {

// Breaks text into lines: at newlines always, and, when wrapping, where a
// line may end before what would overflow `maxWidth` (engine::breakLines: at
// spaces, between Chinese or Japanese characters; a word wider than a whole
// line is cut between characters). Widths come from `advance(codePoint)`, already at the
// drawn size. A template, so laying out text each frame allocates nothing.
class TextLayout {
public:
    using Line = TextLine;

    template <class Advance>
    static void layout(std::string_view s, float maxWidth, bool wrap, const Advance& advance, std::vector<Line>& out);
};

template <class Advance>
void TextLayout::layout(std::string_view s, float maxWidth, bool wrap, const Advance& advance, std::vector<Line>& out) {
    // The fit measured with the same line breaks.
    breakLines(s, maxWidth, wrap, advance, out);
}

} // namespace engine
