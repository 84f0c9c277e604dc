/*
 * Turns the raw bytes of font files into the few numbers text layout needs, then answers for a set
 * of such fonts which one draws a character and how wide it is. FontFace::load hands the bytes to
 * parse, which locates the tables, fills the advances and then the character map; the map comes
 * last because glyph numbers are checked against the advances. FontSet::loadDir reads the manifest
 * and passes each loaded face to add, which rebuilds the language order. Measuring goes through
 * faceFor, so a text's width and the face chosen for it agree.
 */
#include "engine/ui/FontMetrics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Big-endian reads that never run past the data: a short font reads zeros
// and fails its checks instead of reading beyond the buffer.
struct Bytes {
    std::string_view s;
    uint32_t u8(size_t at) const { return at < s.size() ? static_cast<unsigned char>(s[at]) : 0u; }
    uint32_t u16(size_t at) const { return (u8(at) << 8) | u8(at + 1); }
    // The step through int16_t brings back the sign: the bytes FF 38 read as 65336 and become
    // -200, as a descent below the baseline is stored.
    int32_t s16(size_t at) const { return static_cast<int16_t>(static_cast<uint16_t>(u16(at))); }
    uint32_t u32(size_t at) const { return (u16(at) << 16) | u16(at + 2); }
    // Subtracts instead of adding at + n, which could wrap for a huge offset and wrongly pass.
    bool has(size_t at, size_t n) const { return at <= s.size() && n <= s.size() - at; }
};

struct TableRef {
    size_t offset = 0, length = 0;
    bool found = false;
};

// Walks the table directory: a 12-byte header with the table count at byte 4, then 16-byte records
// with the tag first, the offset at 8 and the length at 12. Offsets count from the start of the
// data, also inside a collection, so `font` is not added to them. A table that runs past the end
// of the data counts as not found.
TableRef findTable(const Bytes& b, size_t font, std::string_view tag) {
    const uint32_t count = b.u16(font + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t rec = font + 12 + 16 * static_cast<size_t>(i);
        if (!b.has(rec, 16)) break;
        if (b.s.substr(rec, 4) == tag) {
            TableRef t{b.u32(rec + 8), b.u32(rec + 12), true};
            if (!b.has(t.offset, t.length)) return {};
            return t;
        }
    }
    return {};
}

} // namespace

bool FontFace::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "font " + file + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    m_file = file;
    if (!parse(bytes, error)) {
        error = "font " + file + ": " + error;
        return false;
    }
    return true;
}

bool FontFace::parse(std::string_view data, std::string& error) {
    const Bytes b{data};
    size_t font = 0;
    if (data.substr(0, 4) == "ttcf") font = b.u32(12); // a collection: its first face
    const uint32_t version = b.u32(font);
    if (version != 0x00010000u && data.substr(font, 4) != "OTTO" && data.substr(font, 4) != "true") {
        error = "not a TrueType or OpenType font";
        return false;
    }
    const TableRef head = findTable(b, font, "head"), hhea = findTable(b, font, "hhea"), hmtx = findTable(b, font, "hmtx"),
                   cmap = findTable(b, font, "cmap"), maxp = findTable(b, font, "maxp");
    if (!head.found || !hhea.found || !hmtx.found || !cmap.found || !maxp.found) {
        error = "a table the layout needs (head, hhea, hmtx, cmap, maxp) is missing";
        return false;
    }
    m_unitsPerEm = static_cast<float>(b.u16(head.offset + 18));
    if (m_unitsPerEm <= 0) {
        error = "no units per em";
        return false;
    }
    const int32_t ascent = b.s16(hhea.offset + 4), descent = b.s16(hhea.offset + 6), gap = b.s16(hhea.offset + 8);
    // The descent is normally negative, so subtracting it adds its depth: ascent 900, descent -200
    // and gap 0 at 1000 units per em give 1.1.
    m_lineHeight = static_cast<float>(ascent - descent + gap) / m_unitsPerEm;
    const uint32_t metrics = b.u16(hhea.offset + 34), glyphs = b.u16(maxp.offset + 4);
    if (metrics == 0 || !b.has(hmtx.offset, 4u * metrics)) {
        error = "broken horizontal metrics";
        return false;
    }
    // The font may store fewer metrics than glyphs; the glyphs after the last metric share its
    // advance. With 3 metrics and 5 glyphs, glyphs 3 and 4 take entry 2. The check for zero
    // metrics above keeps metrics - 1 from wrapping.
    m_advances.assign(std::max(glyphs, metrics), 0);
    for (uint32_t g = 0; g < m_advances.size(); ++g)
        m_advances[g] = static_cast<uint16_t>(b.u16(hmtx.offset + 4u * std::min(g, metrics - 1)));

    // The best Unicode map: full repertoire (format 12) before the basic plane (format 4).
    size_t best = 0;
    // Rank 0 marks a map that cannot be used and never beats this start value, so `best` is only
    // set together with a rank of 1 or 2. Between equal ranks the first listed stays.
    int bestRank = 0;
    const uint32_t subtables = b.u16(cmap.offset + 2);
    for (uint32_t i = 0; i < subtables; ++i) {
        const size_t rec = cmap.offset + 4 + 8 * static_cast<size_t>(i);
        const uint32_t platform = b.u16(rec), encoding = b.u16(rec + 2);
        const size_t at = cmap.offset + b.u32(rec + 4);
        const uint32_t format = b.u16(at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        const int rank = !unicode ? 0 : format == 12 ? 2 : format == 4 ? 1 : 0;
        if (rank > bestRank) best = at, bestRank = rank;
    }
    m_glyphOf.clear();
    if (bestRank == 2) {
        const uint32_t groups = b.u32(best + 12);
        // The group count comes from the file, so the loop also ends where the data does.
        for (uint32_t i = 0; i < groups && b.has(best + 16 + 12 * static_cast<size_t>(i), 12); ++i) {
            const size_t g = best + 16 + 12 * static_cast<size_t>(i);
            const uint32_t first = b.u32(g), last = b.u32(g + 4), glyph = b.u32(g + 8);
            // Skips a reversed group, and one spanning more than the whole Unicode range, which
            // would keep the inner loop busy for up to billions of steps.
            if (last < first || last - first > 0x10FFFF) continue;
            for (uint32_t c = first; c <= last; ++c)
                if (glyph + (c - first) != 0 && glyph + (c - first) < m_advances.size())
                    m_glyphOf[c] = static_cast<uint16_t>(glyph + (c - first));
        }
    } else if (bestRank == 1) {
        // The header stores twice the segment count. Four parallel arrays of 16-bit values follow,
        // with two bytes of padding after the first: for best = 100 and 2 segments, ends lie at
        // 114, starts at 120, deltas at 124 and ranges at 128.
        const uint32_t segs = b.u16(best + 6) / 2;
        const size_t ends = best + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
        for (uint32_t s = 0; s < segs; ++s) {
            const uint32_t end = b.u16(ends + 2 * s), start = b.u16(starts + 2 * s);
            const uint32_t delta = b.u16(deltas + 2 * s), range = b.u16(ranges + 2 * s);
            // 0xFFFF belongs to the closing segment of the table and is no character, so it is
            // left out of the map.
            for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                uint32_t glyph;
                if (range == 0) {
                    // The delta works modulo 65536, which lets it act as a negative number:
                    // character 65 with delta 65508 gives 65573, which wraps to glyph 37.
                    glyph = (c + delta) & 0xFFFF;
                } else {
                    // The range value is a byte distance from its own place in the ranges array to
                    // the glyph of the segment's first character. A 0 found there means no glyph
                    // and must stay 0, so the delta is added to other values only.
                    const size_t at = ranges + 2 * s + range + 2 * (c - start);
                    glyph = b.u16(at);
                    if (glyph != 0) glyph = (glyph + delta) & 0xFFFF;
                }
                if (glyph != 0 && glyph < m_advances.size()) m_glyphOf[c] = static_cast<uint16_t>(glyph);
            }
        }
    } else {
        error = "no Unicode character map";
        return false;
    }
    return true;
}

// The character map stays empty; a positive m_uniform alone makes has() and advance() answer for
// every character.
FontFace FontFace::uniform(float advance, float lineHeight) {
    FontFace f;
    f.m_file = "(uniform)";
    f.m_uniform = advance;
    f.m_lineHeight = lineHeight;
    return f;
}

float FontFace::advance(uint32_t cp) const {
    if (m_uniform > 0) return m_uniform;
    auto it = m_glyphOf.find(cp);
    return it == m_glyphOf.end() ? 0.0f : static_cast<float>(m_advances[it->second]) / m_unitsPerEm;
}

bool FontSet::loadDir(const std::string& dir, std::string& error) {
    const std::filesystem::path manifest = std::filesystem::path(dir) / "fonts.json";
    std::ifstream in(manifest);
    if (!in) {
        error = manifest.string() + ": cannot be read";
        return false;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value and is reported
    // below like a wrong layout.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("fonts") || !j["fonts"].is_array()) {
        error = manifest.string() + ": expected {\"fonts\": [{\"file\", \"languages\"}, ...]}";
        return false;
    }
    m_entries.clear();
    for (const auto& f : j["fonts"]) {
        if (!f.is_object() || !f.contains("file") || !f["file"].is_string()) {
            error = manifest.string() + ": a font without \"file\"";
            return false;
        }
        const std::string file = f["file"].get<std::string>();
        // The test is on the text alone, so a name such as a..b.ttf is refused too.
        if (file.find('/') != std::string::npos || file.find("..") != std::string::npos) {
            error = manifest.string() + ": font file \"" + file + "\" must sit beside it";
            return false;
        }
        FontFace face;
        if (!face.load((std::filesystem::path(dir) / file).string(), error)) return false;
        std::vector<std::string> languages;
        if (f.contains("languages") && f["languages"].is_array())
            for (const auto& l : f["languages"])
                if (l.is_string()) languages.push_back(l.get<std::string>());
        // Optional settings of the wrong type are ignored, unlike a missing "file", which fails
        // the load.
        const bool embolden = f.contains("embolden") && f["embolden"].is_boolean() && f["embolden"].get<bool>();
        add(std::move(face), std::move(languages), embolden);
    }
    if (m_entries.empty()) {
        error = manifest.string() + ": lists no font";
        return false;
    }
    return true;
}

void FontSet::add(FontFace face, std::vector<std::string> languages, bool embolden) {
    m_entries.push_back({std::move(face), std::move(languages), embolden});
    // Reapplies the current language so that the new face enters m_order and the version grows.
    prefer(m_language);
}

void FontSet::prefer(std::string_view language) {
    ++m_version;
    // add() passes m_language itself as the view, so the text is copied to a temporary before the
    // member is overwritten.
    m_language = std::string(language);
    m_order.clear();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const auto& l = m_entries[i].languages;
        if (std::find(l.begin(), l.end(), m_language) != l.end()) m_order.push_back(static_cast<int>(i));
    }
    // The faces not listed for the language follow in their listed order: of three faces where
    // only index 2 matches, m_order becomes 2, 0, 1. Every entry thus appears exactly once, and
    // faceFor relies on this when it uses a position in m_order as an entry index.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (std::find(m_order.begin(), m_order.end(), static_cast<int>(i)) == m_order.end()) m_order.push_back(static_cast<int>(i));
}

int FontSet::faceFor(uint32_t cp) const {
    const bool alphabetic = cp < kFirstCjk;
    for (size_t k = 0; k < m_order.size(); ++k) {
        const int i = alphabetic ? static_cast<int>(k) : m_order[k];
        if (m_entries[static_cast<size_t>(i)].face.has(cp)) return i;
    }
    return -1;
}

float FontSet::advance(uint32_t cp) const {
    const int f = faceFor(cp);
    // No face has the character, so fixed widths stand in, with the space kept narrower than the
    // rest.
    if (f < 0) return cp == ' ' ? 0.3f : 0.62f;
    const Entry& e = m_entries[static_cast<size_t>(f)];
    // SDL_ttf's bold widens every glyph but the space by a tenth of the size.
    return e.face.advance(cp) + (e.embolden && cp != ' ' ? 0.1f : 0.0f);
}

// Follows the first face of the current order, so the line height can change with the language;
// the constant serves while there are no fonts.
float FontSet::lineHeight() const {
    return m_order.empty() ? 1.17f : m_entries[static_cast<size_t>(m_order.front())].face.lineHeight();
}

} // namespace engine
