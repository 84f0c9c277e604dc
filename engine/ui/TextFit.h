#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class FontSet;

// Next code point of UTF-8 text at `i` (advanced); U+FFFD for a broken byte.
uint32_t nextCodePoint(std::string_view s, size_t& i);

// Lines of a text: breaks at newlines always and, when wrapping, where a line
// may end (after a space, between Chinese or Japanese characters but not
// before their closing marks). A word wider than a whole line is cut between
// characters (`cut` says so). A template on the advance, so laying out text
// each frame allocates nothing once `out` has grown.
struct TextLine {
    size_t begin = 0, end = 0; // byte range in the text, without the break
    float width = 0;
};

// Whether a line may end just before `next` after `prev` without a space.
bool breakBetween(uint32_t prev, uint32_t next);

template <class Advance>
void breakLines(std::string_view s, float maxWidth, bool wrap, const Advance& advance, std::vector<TextLine>& out,
                bool* cut = nullptr);

// How a text is drawn in its rect: the size and whether it wraps. A label (a
// rect one line high) too long for the rect is drawn smaller down to `floor`,
// then wrapped at the largest size that fits; a paragraph (a wrapping text in
// a rect of several lines) wraps first and shrinks after. `fits` is false
// when even the floor is not enough: it is then drawn smaller still, never
// cut or overflowing.
struct TextFit {
    float size = 0;
    bool wrap = false;
    bool fits = true;
};
TextFit fitText(std::string_view text, float width, float height, float fontSize, float floor, bool wrapByDesign,
                const FontSet& fonts, std::vector<TextLine>& scratch);

// Fit checks measure this much wider than the fonts' own advances: the
// rasteriser's hinted advances may round up a little.
inline constexpr float kFitSlack = 1.03f;

template <class Advance>
void breakLines(std::string_view s, float maxWidth, bool wrap, const Advance& advance, std::vector<TextLine>& out, bool* cut) {
    out.clear();
    if (cut) *cut = false;
    TextLine line;
    // The last place the current line may end: its byte, the width before it,
    // and where the next line would start.
    size_t breakAt = std::string_view::npos, resumeAt = 0;
    float widthAtBreak = 0;
    uint32_t prev = 0;
    size_t i = 0;
    while (i < s.size()) {
        const size_t at = i;
        const uint32_t cp = nextCodePoint(s, i);
        if (cp == '\n') {
            line.end = at;
            out.push_back(line);
            line = TextLine{i, i, 0};
            breakAt = std::string_view::npos;
            prev = 0;
            continue;
        }
        if (cp != ' ' && prev != 0 && prev != ' ' && breakBetween(prev, cp)) {
            breakAt = at;
            resumeAt = at;
            widthAtBreak = line.width;
        }
        const float a = advance(cp);
        if (wrap && cp != ' ' && line.width + a > maxWidth && at > line.begin) {
            if (breakAt != std::string_view::npos) {
                // The part that overflows goes to the next line; spaces at the break stay behind.
                out.push_back(TextLine{line.begin, breakAt, widthAtBreak});
                line = TextLine{resumeAt, resumeAt, 0};
                for (size_t k = resumeAt; k < at;) line.width += advance(nextCodePoint(s, k));
            } else {
                if (cut) *cut = true;
                out.push_back(TextLine{line.begin, at, line.width});
                line = TextLine{at, at, 0};
            }
            breakAt = std::string_view::npos;
        }
        if (cp == ' ') {
            if (prev != ' ' && at > line.begin) {
                breakAt = at;
                widthAtBreak = line.width;
            }
            resumeAt = i; // past this space
        }
        line.width += a;
        prev = cp;
    }
    line.end = s.size();
    out.push_back(line);
}

} // namespace engine
