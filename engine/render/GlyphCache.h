#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureAtlas.h"

struct _TTF_Font;

namespace engine {

// One glyph in the atlas at one of the cache's raster sizes, in that size's
// pixels: the bitmap's corner relative to the pen on the baseline (fonts of
// other scripts sit on the same baseline), and the advance.
struct Glyph {
    AtlasRegion region;
    float offsetX = 0;
    float offsetY = 0;
    float advance = 0;
    bool drawable = false; // false for spaces and glyphs the font lacks
};

// Glyphs rendered by SDL2_ttf into the shared atlas, at two raster sizes so
// small and large text both stay crisp; others are scaled from the nearer
// one. Each glyph is rendered when first met. Several fonts (one per script)
// are asked in the shown language's order, its own font first; a glyph is
// kept per font, so a language switch draws nothing twice.
// Without a usable font every glyph is a hollow box (the game stays usable
// and the problem is reported once).
class GlyphCache {
public:
    static constexpr std::array<int, 2> kRasterSizes = {32, 64};

    explicit GlyphCache(TextureAtlas& atlas) : m_atlas(atlas) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Opens the font; false with `error` (naming the file) when it cannot,
    // in which case the box font is used.
    bool open(const std::string& fontFile, std::string& error);
    struct FontFile {
        std::string file;
        std::vector<std::string> languages; // those it goes first for
        bool embolden = false;              // drawn bold by the rasteriser (a font of one weight)
    };
    // Every font that opens is used; `error` names those that did not.
    bool open(const std::vector<FontFile>& fonts, std::string& error);
    bool usingBoxFont() const { return m_faces.empty(); }
    // The language shown: its fonts are asked first.
    void prefer(const std::string& language);

    // Which raster size to draw text of `pixelSize` from.
    int tierFor(float pixelSize) const;
    float rasterSize(int tier) const { return static_cast<float>(kRasterSizes[tier]); }
    const Glyph& glyph(uint32_t codepoint, int tier);
    // Line metrics at a raster size, in its pixels.
    float lineHeight(int tier) const { return m_lineHeight[tier]; }
    float ascent(int tier) const { return m_ascent[tier]; }

    // Width of a run of text at a pixel size.
    float measure(std::string_view utf8, float pixelSize);

private:
    struct Face {
        std::array<_TTF_Font*, 2> fonts{nullptr, nullptr};
        std::vector<std::string> languages;
    };
    Glyph makeGlyph(uint32_t codepoint, int tier, int face);
    Glyph boxGlyph(uint32_t codepoint, int tier);
    int faceFor(uint32_t codepoint);
    void closeFonts();

    TextureAtlas& m_atlas;
    std::vector<Face> m_faces;
    std::vector<int> m_order;             // faces in the order they are asked
    std::string m_language;
    std::unordered_map<uint32_t, int> m_faceOf; // for the current order
    std::array<float, 2> m_lineHeight{37, 75};
    std::array<float, 2> m_ascent{30, 60};
    // Keyed by face (top bits) and code point.
    std::array<std::unordered_map<uint64_t, Glyph>, 2> m_glyphs;
    bool m_ttfStarted = false;
};

// Next code point of UTF-8 text at `i` (advanced); U+FFFD for a broken byte.
uint32_t decodeUtf8(std::string_view s, size_t& i);

} // namespace engine
