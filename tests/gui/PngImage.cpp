/*
 * Turns a PNG file into rows of RGBA bytes, with a DEFLATE decoder of its own. load walks the
 * chunks, joins the image data, hands it to inflateZlib and then undoes the row filters on the
 * result. inflateZlib reads block after block through one BitReader, builds two Huffman tables for
 * a compressed block and lets inflateBlock append to the shared output, so a block can copy bytes
 * that earlier blocks wrote. Failures come back as false with a message in error, which load
 * prefixes with the file name.
 */
#include "PngImage.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Hands out bits from the lowest of each byte upwards. Past the end it returns zeros and sets
// overrun, which stays set, so callers may decode a whole step and test the flag afterwards.
struct BitReader {
    const std::vector<uint8_t>& data;
    size_t pos = 0;
    uint32_t bits = 0;
    int count = 0;
    bool overrun = false;

    int bit() {
        if (count == 0) {
            if (pos >= data.size()) {
                overrun = true;
                return 0;
            }
            bits = data[pos++];
            count = 8;
        }
        const int b = bits & 1;
        bits >>= 1;
        --count;
        return b;
    }
    uint32_t take(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(bit()) << i;
        return v;
    }
    // pos already points past the byte in use, so dropping its leftover bits is enough to stand on
    // a byte boundary.
    void alignToByte() { count = 0; }
};

// Canonical Huffman code as counts per length and symbols in order.
struct Huffman {
    std::array<int, 16> counts{};
    std::vector<int> symbols;

    bool build(const int* lengths, int n) {
        counts.fill(0);
        for (int i = 0; i < n; ++i) ++counts[lengths[i]];
        // Length 0 marks an unused symbol; left in the counts, it would shift the offsets of the
        // real lengths.
        counts[0] = 0;
        std::array<int, 16> offs{};
        for (int l = 1; l < 16; ++l) offs[l] = offs[l - 1] + counts[l - 1];
        symbols.assign(n, 0);
        for (int i = 0; i < n; ++i)
            if (lengths[i]) symbols[offs[lengths[i]]++] = i;
        return true;
    }
    // Tries one length at a time, first being the lowest code of that length and index the place
    // of its symbol. Lengths {2, 1, 3, 3} give symbols {1, 0, 2, 3}: bits 1, 1, 0 miss at lengths
    // 1 and 2, then code 6 equals first 6 at index 2, which is symbol 2. Returns -1 when no length
    // matches or the data ends before a match.
    int decode(BitReader& br) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= br.bit();
            const int count = counts[len];
            if (code - count < first) return symbols[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
            if (br.overrun) return -1;
        }
        return -1;
    }
};

const int kLengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool inflateBlock(BitReader& br, const Huffman& lit, const Huffman& dist, std::vector<uint8_t>& out, std::string& error) {
    for (;;) {
        const int sym = lit.decode(br);
        if (sym < 0) return error = "bad literal code", false;
        if (sym < 256) {
            out.push_back(static_cast<uint8_t>(sym));
        } else if (sym == 256) {
            return true;
        } else {
            const int li = sym - 257;
            if (li >= 29) return error = "bad length code", false;
            // Symbol 266 gives li 9: base 13 plus one extra bit, so 13 or 14. These bits must be
            // taken before the distance code, which follows them in the stream.
            const int len = kLengthBase[li] + static_cast<int>(br.take(kLengthExtra[li]));
            const int di = dist.decode(br);
            if (di < 0 || di >= 30) return error = "bad distance code", false;
            const size_t d = static_cast<size_t>(kDistBase[di]) + br.take(kDistExtra[di]);
            if (d > out.size()) return error = "distance too far back", false;
            const size_t from = out.size() - d;
            // Goes byte by byte because the source may overlap what is being written: distance 1
            // with length 5 repeats the last byte five times.
            for (int k = 0; k < len; ++k) out.push_back(out[from + k]);
        }
        if (br.overrun) return error = "data ends early", false;
    }
}

} // namespace

bool inflateZlib(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& error) {
    // The two header bytes, read as one big-endian number, must divide by 31: 0x789C is 30876, or
    // 31 * 996.
    if (in.size() < 2 || (in[0] & 0x0F) != 8 || ((in[0] << 8) | in[1]) % 31 != 0) return error = "not a zlib stream", false;
    std::vector<uint8_t> body(in.begin() + 2, in.end());
    BitReader br{body};
    for (bool last = false; !last;) {
        last = br.bit();
        const uint32_t type = br.take(2);
        if (type == 0) {
            br.alignToByte();
            if (br.pos + 4 > body.size()) return error = "stored block cut short", false;
            const uint32_t len = body[br.pos] | (body[br.pos + 1] << 8);
            br.pos += 4;
            if (br.pos + len > body.size()) return error = "stored block cut short", false;
            out.insert(out.end(), body.begin() + br.pos, body.begin() + br.pos + len);
            br.pos += len;
        } else if (type == 1) {
            int lengths[320];
            for (int i = 0; i < 144; ++i) lengths[i] = 8;
            for (int i = 144; i < 256; ++i) lengths[i] = 9;
            for (int i = 256; i < 280; ++i) lengths[i] = 7;
            for (int i = 280; i < 288; ++i) lengths[i] = 8;
            for (int i = 0; i < 30; ++i) lengths[288 + i] = 5;
            Huffman lit, dist;
            lit.build(lengths, 288);
            dist.build(lengths + 288, 30);
            if (!inflateBlock(br, lit, dist, out, error)) return false;
        } else if (type == 2) {
            const int hlit = static_cast<int>(br.take(5)) + 257, hdist = static_cast<int>(br.take(5)) + 1;
            const int hclen = static_cast<int>(br.take(4)) + 4;
            static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            int cl[19] = {0};
            for (int i = 0; i < hclen; ++i) cl[order[i]] = static_cast<int>(br.take(3));
            Huffman clh;
            clh.build(cl, 19);
            int lengths[320] = {0};
            // Literal and distance lengths form one run, so a repeat may cross from the first
            // table into the second. There are at most 288 + 32 = 320 of them, which just fills
            // the array, and the test before each repeat keeps i within the run.
            for (int i = 0; i < hlit + hdist;) {
                const int sym = clh.decode(br);
                if (sym < 0) return error = "bad code length code", false;
                if (sym < 16) {
                    lengths[i++] = sym;
                } else {
                    int rep = 0, val = 0;
                    if (sym == 16) {
                        if (i == 0) return error = "repeat with nothing before", false;
                        val = lengths[i - 1];
                        rep = 3 + static_cast<int>(br.take(2));
                    } else if (sym == 17) {
                        rep = 3 + static_cast<int>(br.take(3));
                    } else {
                        rep = 11 + static_cast<int>(br.take(7));
                    }
                    if (i + rep > hlit + hdist) return error = "too many code lengths", false;
                    while (rep--) lengths[i++] = val;
                }
            }
            Huffman lit, dist;
            lit.build(lengths, hlit);
            dist.build(lengths + hlit, hdist);
            if (!inflateBlock(br, lit, dist, out, error)) return false;
        } else {
            return error = "bad block type", false;
        }
        if (br.overrun) return error = "data ends early", false;
    }
    return true;
}

bool PngImage::load(const std::string& file, PngImage& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = file + ": cannot be read", false;
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (d.size() < 8 || !std::equal(sig, sig + 8, d.begin())) return error = file + ": not a PNG file", false;
    auto be32 = [&](size_t p) { return (uint32_t(d[p]) << 24) | (uint32_t(d[p + 1]) << 16) | (uint32_t(d[p + 2]) << 8) | d[p + 3]; };
    std::vector<uint8_t> idat;
    int depth = 0, colorType = 0, interlace = 0;
    for (size_t p = 8; p + 8 <= d.size();) {
        const uint32_t len = be32(p);
        const std::string type(d.begin() + p + 4, d.begin() + p + 8);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, hence 12 beyond
        // len.
        if (p + 12 + len > d.size()) return error = file + ": chunk " + type + " cut short", false;
        const size_t body = p + 8;
        if (type == "IHDR") {
            out.width = static_cast<int>(be32(body));
            out.height = static_cast<int>(be32(body + 4));
            depth = d[body + 8];
            colorType = d[body + 9];
            interlace = d[body + 12];
        } else if (type == "IDAT") {
            // One zlib stream may be split over several chunks at any byte, so the pieces are
            // joined before decoding.
            idat.insert(idat.end(), d.begin() + body, d.begin() + body + len);
        } else if (type == "IEND") {
            break;
        }
        p += 12 + len;
    }
    // A size of 2^31 or more turns negative in the cast and is refused here too.
    if (out.width <= 0 || out.height <= 0) return error = file + ": no image header", false;
    if (depth != 8 || (colorType != 2 && colorType != 6) || interlace != 0)
        return error = file + ": only 8-bit RGB or RGBA without interlacing is read here", false;
    std::vector<uint8_t> raw;
    if (!inflateZlib(idat, raw, error)) return error = file + ": " + error, false;
    const int bpp = colorType == 6 ? 4 : 3;
    const size_t stride = static_cast<size_t>(out.width) * bpp;
    if (raw.size() < (stride + 1) * out.height) return error = file + ": image data too short", false;
    // The filters treat the row above the first one as zeros.
    std::vector<uint8_t> prev(stride, 0), cur(stride);
    // RGB files fill only three of each four bytes below, so the 255 set here becomes their opaque
    // alpha.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 255);
    for (int y = 0; y < out.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are the same channel of the pixel to the left (a), above (b) and
            // above left (c), already unfiltered; left of the row they count as 0.
            const int a = i >= static_cast<size_t>(bpp) ? cur[i - bpp] : 0, b = prev[i];
            const int c = i >= static_cast<size_t>(bpp) ? prev[i - bpp] : 0;
            int v = src[i];
            switch (filter) {
            case 0: break;
            case 1: v += a; break;
            case 2: v += b; break;
            case 3: v += (a + b) / 2; break;
            case 4: {
                // Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10,
                // b = 20, c = 12 the distances are 8, 2 and 6, so b is added.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default: return error = file + ": bad row filter", false;
            }
            // Filter sums wrap at 256: 200 + 100 is stored as 44.
            cur[i] = static_cast<uint8_t>(v);
        }
        for (int x = 0; x < out.width; ++x)
            for (int k = 0; k < bpp; ++k) out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + k] = cur[x * bpp + k];
        // The finished row becomes the one above; the old buffer is reused and fully overwritten
        // on the next pass.
        std::swap(prev, cur);
    }
    return true;
}
