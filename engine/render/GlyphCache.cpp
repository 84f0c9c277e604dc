/*
 * Turns code points into rasterised glyphs in the shared atlas and keeps them for reuse. Text is
 * decoded one code point at a time, a raster tier is picked from the pixel size, a face is found
 * by asking the open fonts in turn, and the glyph is drawn on its first request. The face chosen
 * for a character depends on the language order, so a language change drops those choices, while
 * glyphs stay because their key includes the face. With no face open, hollow boxes supply both
 * picture and metrics, so measuring still works.
 */
#include "engine/render/GlyphCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

uint32_t decodeUtf8(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || c >= 0xF8) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three more
    // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so decoding resumes at it and a valid
        // character after a cut-off one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

GlyphCache::~GlyphCache() {
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    closeFonts();
    if (m_ttfStarted) TTF_Quit();
}

void GlyphCache::closeFonts() {
    for (Face& face : m_faces)
        for (auto*& f : face.fonts)
            if (f) TTF_CloseFont(f), f = nullptr;
    m_faces.clear();
    // The order, the face choices and the glyph keys all hold indices into m_faces, so they are
    // dropped together with it.
    m_order.clear();
    m_faceOf.clear();
    for (auto& g : m_glyphs) g.clear();
}

bool GlyphCache::open(const std::string& fontFile, std::string& error) { return open({FontFile{fontFile, {}}}, error); }

bool GlyphCache::open(const std::vector<FontFile>& files, std::string& error) {
    if (!m_ttfStarted) {
        if (TTF_Init() != 0) {
            error = std::string("text: SDL_ttf failed to start (") + TTF_GetError() + "); drawing text as boxes";
            return false;
        }
        m_ttfStarted = true;
    }
    closeFonts();
    for (const FontFile& file : files) {
        Face face;
        face.languages = file.languages;
        bool ok = true;
        // A face counts only when both raster sizes open; later code uses fonts[tier] without
        // checking for null.
        for (size_t t = 0; t < kRasterSizes.size() && ok; ++t) {
            face.fonts[t] = TTF_OpenFont(file.file.c_str(), kRasterSizes[t]);
            if (!face.fonts[t]) {
                error += (error.empty() ? "" : "; ") + ("font " + file.file + ": cannot be opened (" + TTF_GetError() + ")");
                ok = false;
            }
        }
        if (!ok) {
            for (auto* f : face.fonts)
                if (f) TTF_CloseFont(f);
            continue;
        }
        for (auto* f : face.fonts) {
            TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
            if (file.embolden) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        m_faces.push_back(face);
    }
    if (m_faces.empty()) error += "; drawing text as boxes";
    const std::string language = m_language;
    // prefer() returns early for an unchanged language, which would leave the order empty after
    // closeFonts().
    m_language = "\x01"; // not a language: the order is made anew
    prefer(language);
    // Glyphs are drawn when first met: the first frame needs few of them, and
    // one glyph takes a fraction of a millisecond.
    return error.empty();
}

void GlyphCache::prefer(const std::string& language) {
    if (language == m_language) return;
    m_language = language;
    m_order.clear();
    m_faceOf.clear();
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const auto& l = m_faces[i].languages;
        if (std::find(l.begin(), l.end(), language) != l.end()) m_order.push_back(static_cast<int>(i));
    }
    // The other faces follow in listed order, so each face appears exactly once. With three faces
    // and only face 1 listing the language, the order is 1, 0, 2.
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (std::find(m_order.begin(), m_order.end(), static_cast<int>(i)) == m_order.end()) m_order.push_back(static_cast<int>(i));
    // Lines are as tall as the language's own font makes them.
    if (!m_order.empty())
        for (size_t t = 0; t < kRasterSizes.size(); ++t) {
            TTF_Font* f = m_faces[static_cast<size_t>(m_order.front())].fonts[t];
            m_lineHeight[t] = static_cast<float>(TTF_FontHeight(f));
            m_ascent[t] = static_cast<float>(TTF_FontAscent(f));
        }
}

int GlyphCache::faceFor(uint32_t cp) {
    if (auto it = m_faceOf.find(cp); it != m_faceOf.end()) return it->second;
    int found = -1;
    // Alphabets below the CJK blocks come from the fonts in their listed order
    // (the Latin font first), so "Français" keeps one weight in a Japanese menu.
    const bool alphabetic = cp < kFirstCjk;
    for (size_t k = 0; k < m_order.size(); ++k) {
        const int i = alphabetic ? static_cast<int>(k) : m_order[k];
        // Asking the small size is enough, as both sizes come from the same file.
        if (TTF_GlyphIsProvided32(m_faces[static_cast<size_t>(i)].fonts[0], cp)) {
            found = i;
            break;
        }
    }
    // A miss (-1) is remembered too, so the fonts are not searched again for it.
    m_faceOf.emplace(cp, found);
    return found;
}

int GlyphCache::tierFor(float pixelSize) const {
    // The smaller raster while it is not scaled up by more than a little.
    return pixelSize <= kRasterSizes[0] * 1.15f ? 0 : 1;
}

const Glyph& GlyphCache::glyph(uint32_t cp, int tier) {
    const int face = usingBoxFont() ? -1 : faceFor(cp);
    auto& map = m_glyphs[tier];
    const uint64_t key = (static_cast<uint64_t>(face + 1) << 32) | cp;
    auto it = map.find(key);
    if (it != map.end()) return it->second;
    Glyph g;
    if (face >= 0) {
        g = makeGlyph(cp, tier, face);
    } else if (usingBoxFont() || cp == 0xFFFD || cp == '?') {
        g = boxGlyph(cp, tier);
    } else {
        // This goes one level deep at most, because '?' itself ends in a font's glyph or a box.
        // The result is stored under the missing character's key as well.
        g = glyph('?', tier); // a character no font has
    }
    // References into an unordered_map survive later insertions, so the returned glyph stays valid
    // until closeFonts() clears the map.
    return map.emplace(key, g).first->second;
}

Glyph GlyphCache::makeGlyph(uint32_t cp, int tier, int face) {
    TTF_Font* font = m_faces[static_cast<size_t>(face)].fonts[tier];
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return boxGlyph(cp, tier);
    g.advance = static_cast<float>(advance);
    // Glyphs without ink keep their advance but take no atlas room and stay undrawable.
    if (cp == ' ' || maxx <= minx) return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) return g;
    // White ink: premultiplied, every channel is the coverage.
    std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be larger than width times four.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t a = row[x * 4 + 3];
            std::fill_n(&px[(static_cast<size_t>(y) * rgba->w + x) * 4], 4, a);
        }
    }
    SDL_UnlockSurface(rgba);
    if (m_atlas.addImage(rgba->w, rgba->h, px.data(), g.region)) {
        g.drawable = true;
        // SDL_ttf puts the pen at the surface's left edge unless the ink starts left of it.
        g.offsetX = static_cast<float>(std::min(0, minx));
        // The surface's top is its own font's ascent above the baseline.
        g.offsetY = -static_cast<float>(TTF_FontAscent(font));
    } else {
        Log::warning("text: the texture atlas is full; glyph U+" + std::to_string(cp) + " is not drawn");
    }
    SDL_FreeSurface(rgba);
    return g;
}

Glyph GlyphCache::boxGlyph(uint32_t cp, int tier) {
    const float em = rasterSize(tier);
    Glyph g;
    g.advance = std::round(em * 0.62f);
    if (cp == ' ') return g;
    const int w = static_cast<int>(std::round(em * 0.5f)), h = static_cast<int>(std::round(em * 0.7f));
    // At the 32 pixel raster the box is 16 by 22 with a stroke of 2 and an advance of 20.
    const int stroke = std::max(2, static_cast<int>(em * 0.08f));
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke)
                std::fill_n(&px[(static_cast<size_t>(y) * w + x) * 4], 4, 255);
    if (m_atlas.addImage(w, h, px.data(), g.region)) {
        g.drawable = true;
        g.offsetX = std::round(em * 0.06f);
        g.offsetY = -static_cast<float>(h);
    }
    return g;
}

float GlyphCache::measure(std::string_view s, float pixelSize) {
    const int tier = tierFor(pixelSize);
    const float scale = pixelSize / rasterSize(tier);
    float w = 0;
    // Measuring goes through glyph(), so it can rasterise characters into the atlas. Advances add
    // up in raster pixels and are scaled once at the end.
    for (size_t i = 0; i < s.size();) w += glyph(decodeUtf8(s, i), tier).advance;
    return w * scale;
}

} // namespace engine
