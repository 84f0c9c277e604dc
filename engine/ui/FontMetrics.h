#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class World;

// What layout needs of a TrueType or OpenType font, read from its tables
// without rasterising: which characters it has (cmap), their advances
// (hmtx) and the line's height (hhea), in fractions of the font size. The
// same numbers headless and with a window, so texts fit the same way.
class FontFace {
public:
    // False with `error` naming the file when it is no usable font.
    bool load(const std::string& file, std::string& error);
    bool parse(std::string_view bytes, std::string& error);

    // A face with every character, each `advance` wide: for tests and sketches.
    static FontFace uniform(float advance, float lineHeight);

    bool has(uint32_t codepoint) const { return m_uniform > 0 || m_glyphOf.count(codepoint) != 0; }
    // Advance of a character the face has, per unit of font size.
    float advance(uint32_t codepoint) const;
    // Ascent plus descent plus gap, per unit of font size.
    float lineHeight() const { return m_lineHeight; }
    const std::string& file() const { return m_file; }

private:
    std::string m_file;
    std::unordered_map<uint32_t, uint16_t> m_glyphOf;
    std::vector<uint16_t> m_advances; // per glyph, in font units
    float m_unitsPerEm = 1000;
    float m_lineHeight = 1.2f;
    float m_uniform = 0;
};

// Characters from here on (the CJK blocks, Hangul, full-width forms) are
// looked up in the shown language's order; alphabets before it in the fonts'
// listed order, so Latin letters keep one font whatever the language.
inline constexpr uint32_t kFirstCjk = 0x2E80;

// The interface's fonts in the order a language asks them for a character:
// its own first, then the others, so a Japanese name shows in a German menu.
// The fonts' list and their languages come from fonts.json beside them.
class FontSet {
public:
    struct Entry {
        FontFace face;
        std::vector<std::string> languages;
        bool embolden = false; // drawn with the rasteriser's bold, a tenth of the size wider a glyph
    };

    // Reads <dir>/fonts.json and its fonts; false with `error` when it cannot.
    bool loadDir(const std::string& dir, std::string& error);
    void add(FontFace face, std::vector<std::string> languages, bool embolden = false);
    bool empty() const { return m_entries.empty(); }
    const std::vector<Entry>& entries() const { return m_entries; }

    // The order for a language: indices into entries().
    void prefer(std::string_view language);
    const std::string& preferred() const { return m_language; }
    // The first face in the current order that has the character; -1: none.
    int faceFor(uint32_t codepoint) const;
    // Advance per unit of font size, from the face that draws it (a missing
    // character measures as a box would).
    float advance(uint32_t codepoint) const;
    float lineHeight() const;
    // Grows whenever the fonts or their order change (kept fits are stale then).
    uint32_t version() const { return m_version; }

private:
    std::vector<Entry> m_entries;
    std::vector<int> m_order;
    std::string m_language;
    uint32_t m_version = 0;
};

// The world's interface fonts, for fitting texts to their rects. Empty until
// the application loads them: texts are then drawn at their own size.
class InterfaceFonts : public Subsystem {
public:
    explicit InterfaceFonts(World&) {}
    FontSet fonts;
};

} // namespace engine
