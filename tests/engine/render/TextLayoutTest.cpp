/*
 * Lays out short texts with every character 10 units wide, so that the expected breaks can be
 * counted by hand. The helper lines() turns the ranges from TextLayout::layout back into strings,
 * which the table of cases compares with the expected lines.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

// Every character 10 units wide.
std::vector<std::string> lines(std::string_view text, float width, bool wrap) {
    std::vector<TextLayout::Line> out;
    TextLayout::layout(text, width, wrap, [](uint32_t) { return 10.0f; }, out);
    std::vector<std::string> r;
    // A line holds byte offsets into the text, not characters, so multibyte letters survive the
    // cut.
    for (auto& l : out) r.emplace_back(text.substr(l.begin, l.end - l.begin));
    return r;
}

struct LayoutCase {
    const char* name;
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> expected;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, BreaksWhereItShould) {
    const auto& c = GetParam();
    EXPECT_EQ(lines(c.text, c.width, c.wrap), c.expected);
}

// A width of 40 holds four characters: "abcdefghij" is cut into 4, 4 and 2, and "xy" moves down
// because "ij xy" would need 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(LayoutCase{"fits", "LEVEL 1", 200, true, {"LEVEL 1"}},
                      LayoutCase{"noWrapRunsPast", "hold and drag", 50, false, {"hold and drag"}},
                      LayoutCase{"newlinesAlwaysBreak", "a\nbc\n\nd", 200, false, {"a", "bc", "", "d"}},
                      LayoutCase{"wrapsAtSpaces", "hold and drag to run", 100, true, {"hold and", "drag to", "run"}},
                      LayoutCase{"spacesStayBehind", "ab   cd", 40, true, {"ab", "cd"}},
                      LayoutCase{"longWordIsCut", "abcdefghij xy", 40, true, {"abcd", "efgh", "ij", "xy"}},
                      LayoutCase{"emptyText", "", 100, true, {""}},
                      LayoutCase{"multibyteCountsOnce", "\xc3\xa9t\xc3\xa9 ok", 40, true, {"\xc3\xa9t\xc3\xa9", "ok"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, LineWidthsLeaveOutTheBreakingSpace) {
    std::vector<TextLayout::Line> out;
    TextLayout::layout("ab cd", 30, true, [](uint32_t) { return 10.0f; }, out);
    ASSERT_EQ(out.size(), 2u);
    // Two letters make 20; counting the space would give 30.
    EXPECT_FLOAT_EQ(out[0].width, 20);
    EXPECT_FLOAT_EQ(out[1].width, 20);
}

} // namespace
