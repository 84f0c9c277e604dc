#pragma once
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// Breaks text into lines: at newlines always, and, when wrapping, before a
// word that would overflow `maxWidth` (a word wider than a whole line is cut
// between characters). Widths come from `advance`, per code point, already
// at the drawn size.
class TextLayout {
public:
    struct Line {
        size_t begin = 0, end = 0; // byte range in the text, without the break
        float width = 0;
    };

    static void layout(std::string_view utf8, float maxWidth, bool wrap,
                       const std::function<float(uint32_t)>& advance, std::vector<Line>& out);
};

} // namespace engine
