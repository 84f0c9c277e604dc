// Numbers as text: the shortest form that reads back exactly, and whole-text
// parsing, the same from the library and from the fallback that builds where
// the library lacks them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/FloatText.h"
#include "engine/core/Random.h"

namespace {

using engine::floattext::fallbackParse;
using engine::floattext::fallbackText;

struct TextCase {
    float value;
    const char* text;
};

// The forms std::to_chars gives: fixed unless scientific is shorter.
const TextCase kFloatTexts[] = {
    {0.0f, "0"},
    {-0.0f, "-0"},
    {1.0f, "1"},
    {-2.5f, "-2.5"},
    {0.1f, "0.1"},
    {100.0f, "100"},
    {123456.0f, "123456"},
    {1e7f, "1e+07"},
    {12345678.0f, "12345678"},
    {1.5e10f, "1.5e+10"},
    {0.001f, "0.001"},
    {0.0001f, "1e-04"},  // scientific is one shorter
    {0.001f * 2, "0.002"},
    {1.6423564288e10f, "16423564288"},  // fixed prints the exact whole number
    {0.00001f, "1e-05"},
    {3.14159274f, "3.1415927"},
    {1e20f, "1e+20"},
    {16777216.0f, "16777216"},
    {std::numeric_limits<float>::max(), "3.4028235e+38"},
    {std::numeric_limits<float>::denorm_min(), "1e-45"},
    {std::numeric_limits<float>::infinity(), "inf"},
    {-std::numeric_limits<float>::infinity(), "-inf"},
};

TEST(FloatText, TableOfShortestForms) {
    for (const TextCase& c : kFloatTexts) {
        EXPECT_EQ(fallbackText(c.value), c.text) << "fallback, value " << c.text;
        EXPECT_EQ(engine::floatText(c.value), c.text) << "floatText, value " << c.text;
    }
}

TEST(FloatText, DoublesUseTheirOwnShortestDigits) {
    EXPECT_EQ(fallbackText(0.1), "0.1");
    EXPECT_EQ(fallbackText(static_cast<double>(0.1f)), "0.10000000149011612");
    EXPECT_EQ(fallbackText(1e100), "1e+100");
    EXPECT_EQ(engine::doubleText(2.5), "2.5");
}

// Random bit patterns over the whole float range: the text is as short as
// the library's and reads back to the same bits.
TEST(FloatText, FallbackMatchesTheLibraryOnRandomFloats) {
    engine::Random random(11);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = random.nextU32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v)) continue;
        const std::string text = fallbackText(v);
        ASSERT_EQ(text, engine::floatText(v)) << "bits " << bits;
        float back = 0;
        ASSERT_TRUE(fallbackParse(text, back)) << text;
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
    }
}

struct ParseCase {
    const char* text;
    bool ok;
    double value;  // when ok
};

const ParseCase kParses[] = {
    {"0", true, 0},
    {"1.5", true, 1.5},
    {"-2", true, -2},
    {".5", true, 0.5},
    {"5.", true, 5},
    {"1e3", true, 1000},
    {"1E-2", true, 0.01},
    {"2.5e+1", true, 25},
    {"", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"+1", false, 0},   // from_chars takes no plus sign
    {" 1", false, 0},
    {"1 ", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"0x10", false, 0},
    {"1,5", false, 0},
    {"--1", false, 0},
    {"1e999", false, 0},  // out of range
    {"1e-999", false, 0},
};

TEST(FloatText, TableOfParses) {
    for (const ParseCase& c : kParses) {
        double fallback = -7, library = -7;
        EXPECT_EQ(fallbackParse(c.text, fallback), c.ok) << "fallback '" << c.text << "'";
        EXPECT_EQ(engine::parseDouble(c.text, library), c.ok) << "parseDouble '" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(fallback, c.value) << c.text;
            EXPECT_EQ(library, c.value) << c.text;
        } else {
            EXPECT_EQ(fallback, -7) << "a failed parse leaves the value alone: '" << c.text << "'";
        }
    }
}

TEST(FloatText, InfinityAndNanParseAsTheLibraryDoes) {
    for (const char* text : {"inf", "-INF", "infinity", "nan", "-nan", "NaN(123)"}) {
        double fallback = 0, library = 0;
        EXPECT_TRUE(fallbackParse(text, fallback)) << text;
        EXPECT_TRUE(engine::parseDouble(text, library)) << text;
        EXPECT_EQ(std::isnan(fallback), std::isnan(library)) << text;
        if (!std::isnan(library)) {
            EXPECT_EQ(fallback, library) << text;
        }
    }
    double v = 0;
    EXPECT_FALSE(fallbackParse("infx", v));
    EXPECT_FALSE(fallbackParse("nan(", v));
}

// A float parse rounds the decimal straight to float, not through double.
TEST(FloatText, FloatParseRoundsOnce) {
    float f = 0;
    ASSERT_TRUE(fallbackParse("0.1", f));
    EXPECT_EQ(f, 0.1f);
    ASSERT_TRUE(engine::parseFloat("3.4028235e+38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    EXPECT_FALSE(fallbackParse("3.5e+38", f));
}

} // namespace
