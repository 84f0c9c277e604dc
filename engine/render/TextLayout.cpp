#include "engine/render/TextLayout.h"

#include "engine/render/GlyphCache.h"

namespace engine {

void TextLayout::layout(std::string_view s, float maxWidth, bool wrap, const std::function<float(uint32_t)>& advance,
                        std::vector<Line>& out) {
    out.clear();
    Line line;
    line.begin = 0;
    // The last place the current line may break: after a space.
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
                // Move the word that overflows to the next line; the space stays behind.
                Line done{line.begin, breakAt, widthAtBreak};
                out.push_back(done);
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
        // A break goes before the first space of a run; the run stays behind.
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
