#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Just enough PNG reading for the screenshots the game writes: 8-bit RGB or
// RGBA, not interlaced. (The test program links no image library.)
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top

    struct Rgb {
        int r, g, b;
    };
    Rgb at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    // False with `error` saying what is wrong with the file.
    static bool load(const std::string& file, PngImage& out, std::string& error);
};

// Raw DEFLATE / zlib decoding (RFC 1950/1951), for the PNG reader.
bool inflateZlib(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, std::string& error);
