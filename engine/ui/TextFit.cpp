#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/FontMetrics.h"

namespace engine {

uint32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8) return 0xFFFD;
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

namespace {

// Chinese and Japanese write without spaces: a line may end between any two
// of their characters. Korean breaks at spaces, as Latin does.
bool isIdeographic(uint32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that never start a line (closing punctuation, small kana, the long vowel mark).
bool closesLine(uint32_t c) {
    static constexpr uint32_t marks[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09, 0x300D,
                                         0x300F, 0x3011, 0x3015, 0x3009, 0x300B, 0x30FC, 0x3005, 0x3041, 0x3043, 0x3045,
                                         0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5,
                                         0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0xFF0F, '!', '?', '.',
                                         ',', ':', ';', ')', '%', 0x2026};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

// Marks that never end a line (opening brackets).
bool opensLine(uint32_t c) {
    static constexpr uint32_t marks[] = {0x300C, 0x300E, 0x3010, 0x3014, 0x3008, 0x300A, 0xFF08, '(', '+'};
    return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

} // namespace

bool breakBetween(uint32_t prev, uint32_t next) {
    if (!isIdeographic(prev) && !isIdeographic(next)) return false;
    return !closesLine(next) && !opensLine(prev);
}

TextFit fitText(std::string_view text, float width, float height, float fontSize, float floor, bool wrapByDesign,
                const FontSet& fonts, std::vector<TextLine>& lines) {
    if (text.empty() || width <= 0 || height <= 0 || fontSize <= 0) return {fontSize, wrapByDesign, true};
    // Widths per unit of font size.
    const auto advance = [&](uint32_t cp) { return fonts.advance(cp) * kFitSlack; };
    const float lineHeight = fonts.lineHeight();
    constexpr float kSlackHeight = 0.5f;

    breakLines(text, std::numeric_limits<float>::infinity(), false, advance, lines);
    float widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    const float rows = static_cast<float>(lines.size());
    const float lineSize = std::min(widest > 0 ? width / widest : fontSize, (height + kSlackHeight) / (rows * lineHeight));

    const auto wrapsAt = [&](float size) {
        bool cut = false;
        breakLines(text, width / size, true, advance, lines, &cut);
        return !cut && static_cast<float>(lines.size()) * lineHeight * size <= height + kSlackHeight;
    };
    // The largest whole size in [lo, hi] at which the text fits wrapped; 0: none.
    const auto largestWrapped = [&](float lo, float hi) {
        for (int s = static_cast<int>(std::floor(hi)); static_cast<float>(s) >= lo; --s)
            if (wrapsAt(static_cast<float>(s))) return static_cast<float>(s);
        return 0.0f;
    };
    floor = std::min(floor, fontSize);

    // A paragraph's rect holds several lines: it wraps first and shrinks after.
    // A label's holds one: it shrinks first and wraps only below the floor.
    const bool paragraph = wrapByDesign && height + kSlackHeight >= 2 * lineHeight * fontSize;
    if (paragraph) {
        if (const float s = largestWrapped(floor, fontSize); s > 0) return {s == std::floor(fontSize) ? fontSize : s, true, true};
    } else {
        if (lineSize >= fontSize) return {fontSize, wrapByDesign, true};
        if (lineSize >= floor) return {std::floor(lineSize * 4) / 4, false, true};
        if (const float s = largestWrapped(floor, fontSize); s > 0) return {s, true, true};
    }
    // Nothing at or above the floor: the largest size that still shows it all.
    const float wrapped = largestWrapped(1, floor);
    if (wrapped >= lineSize && wrapped > 0) return {wrapped, true, false};
    return {std::max(1.0f, std::floor(lineSize * 4) / 4), false, false};
}

} // namespace engine
