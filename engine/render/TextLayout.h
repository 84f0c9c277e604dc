#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlyphCache.h"

namespace engine {

// Breaks text into lines: at newlines always, and, when wrapping, before a
// word that would overflow `maxWidth` (a word wider than a whole line is cut
// between characters). Widths come from `advance(codePoint)`, already at the
// drawn size. A template, so laying out text each frame allocates nothing.
class TextLayout {
public:
    struct Line {
        size_t begin = 0, end = 0; // byte range in the text, without the break
        float width = 0;
    };

    template <class Advance>
    static void layout(std::string_view s, float maxWidth, bool wrap, const Advance& advance, std::vector<Line>& out);
};

template <class Advance>
void TextLayout::layout(std::string_view s, float maxWidth, bool wrap, const Advance& advance, std::vector<Line>& out) {
    out.clear();
    Line line;
    // The last place the current line may break: before the first space of a run.
    size_t breakAt = std::string::npos;
    float widthAtBreak = 0;
    bool inSpaces = false;
    size_t i = 0;
    while (i < s.size()) {
        const size_t at = i;
        const uint32_t cp = decodeUtf8(s, i);
        if (cp == '\n') {
            line.end = at;
            out.push_back(line);
            line = Line{i, i, 0};
            breakAt = std::string::npos;
            inSpaces = false;
            continue;
        }
        const float a = advance(cp);
        if (wrap && cp != ' ' && line.width + a > maxWidth && at > line.begin) {
            if (breakAt != std::string::npos) {
                // Move the word that overflows to the next line; the spaces stay behind.
                out.push_back(Line{line.begin, breakAt, widthAtBreak});
                size_t j = breakAt;
                while (j < s.size() && s[j] == ' ') ++j;
                line = Line{j, j, 0};
                for (size_t k = j; k < at;) line.width += advance(decodeUtf8(s, k));
            } else {
                out.push_back(Line{line.begin, at, line.width});
                line = Line{at, at, 0};
            }
            breakAt = std::string::npos;
        }
        if (cp == ' ') {
            if (!inSpaces && at > line.begin) {
                breakAt = at;
                widthAtBreak = line.width;
            }
            inSpaces = true;
        } else {
            inSpaces = false;
        }
        line.width += a;
    }
    line.end = s.size();
    out.push_back(line);
}

} // namespace engine
