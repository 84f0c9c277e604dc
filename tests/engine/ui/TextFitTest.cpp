// Texts that fit their rects: line breaks (spaces, Chinese and Japanese
// characters, closing marks), and the size and wrapping a rect gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/TextFit.h"

namespace {

// Every character half the size wide, lines the size tall (slack aside).
engine::FontSet halfWide() {
    engine::FontSet f;
    // Dividing by kFitSlack cancels the slack the fit adds, so widths come out round: ten
    // characters at size 40 are exactly 200 wide.
    f.add(engine::FontFace::uniform(0.5f / engine::kFitSlack, 1.0f), {"en"});
    return f;
}

// Breaks `s` with every character 1 wide, so `width` is simply the number of characters a line
// holds. The begin and end of a line are byte offsets into the UTF-8 text, where one ideograph
// takes three bytes.
std::vector<std::string> lines(std::string_view s, float width) {
    std::vector<engine::TextLine> out;
    engine::breakLines(s, width, true, [](uint32_t) { return 1.0f; }, out);
    std::vector<std::string> texts;
    for (const auto& l : out) texts.emplace_back(s.substr(l.begin, l.end - l.begin));
    return texts;
}

TEST(TextBreaks, LinesEndAtSpacesAndBetweenIdeographsButNotBeforeClosingMarks) {
    using V = std::vector<std::string>;
    // "HOLD TO" is exactly 7 wide: a line may fill its width completely.
    EXPECT_EQ(lines("HOLD TO RUN", 7), (V{"HOLD TO", "RUN"}));
    EXPECT_EQ(lines("HOLD  TO", 5), (V{"HOLD", "TO"})) << "the spaces stay behind";
    EXPECT_EQ(lines("A\nB", 10), (V{"A", "B"}));
    EXPECT_EQ(lines("長押しで走る", 3), (V{"長押し", "で走る"}));
    // 松手 would fill the first line, but then ！ would begin the next, so 手 moves down with it.
    EXPECT_EQ(lines("松手！好", 2), (V{"松", "手！", "好"})) << "a closing mark never starts a line";
    EXPECT_EQ(lines("ABCDEF", 4), (V{"ABCD", "EF"})) << "a word longer than the line is cut";
    bool cut = false;
    std::vector<engine::TextLine> out;
    engine::breakLines("ABCDEF", 4, true, [](uint32_t) { return 1.0f; }, out, &cut);
    EXPECT_TRUE(cut);
    // `cut` is still true from the call above, so breakLines has to clear it itself.
    engine::breakLines("長押しで走る", 3, true, [](uint32_t) { return 1.0f; }, out, &cut);
    EXPECT_FALSE(cut) << "breaking between ideographs cuts nothing";
}

TEST(TextFits, ALabelShrinksToItsFloorThenWrapsAParagraphWrapsFirst) {
    const engine::FontSet f = halfWide();
    std::vector<engine::TextLine> scratch;
    // `floor` is the smallest size wanted. `fits` turns false when the text had to go below it.
    struct Case {
        const char* what;
        const char* text;
        float width, height, size, floor;
        bool wrap;
        float expectSize;
        bool expectWrap, expectFits;
    } cases[] = {
        // 10 characters at 40 are 200 wide.
        {"fits as it is", "ABCDEFGHIJ", 200, 40, 40, 24, true, 40, true, true},
        {"a label a little too long shrinks", "ABCDEFGHIJ", 160, 40, 40, 24, true, 32, false, true},
        {"at the floor exactly", "ABCDEFGHIJ", 120, 40, 40, 24, false, 24, false, true},
        // Two words of five: below the floor on one line, wrapped they take two lines at 32.
        {"past the floor it wraps where the rect is tall", "ABCDE FGHIJ", 100, 80, 40, 30, false, 40, true, true},
        {"too little room even wrapped: smaller than the floor", "ABCDE FGHIJ", 50, 40, 40, 30, false, 20, true, false},
        {"a paragraph wraps at its own size", "AB CD EF GH", 100, 160, 40, 24, true, 40, true, true},
        {"a paragraph too long shrinks while wrapping", "AB CD EF GH IJ KL", 100, 80, 40, 24, true, 26, true, true},
        {"an empty text keeps its size", "", 10, 10, 40, 24, true, 40, true, true},
    };
    // The label in 160 shrinks to 40 * 160 / 200 = 32 and stays on one line, even with wrap on, as
    // its rect is one line tall. "ABCDE FGHIJ" would need about 18 to fit 100 on one line, below
    // its floor of 30, so it wraps at 40 into two lines, 80 tall. The long paragraph takes three
    // lines: 3 * 26 = 78 fits in 80, while 27 would need 81.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::TextFit r = engine::fitText(c.text, c.width, c.height, c.size, c.floor, c.wrap, f, scratch);
        EXPECT_FLOAT_EQ(r.size, c.expectSize);
        EXPECT_EQ(r.wrap, c.expectWrap);
        EXPECT_EQ(r.fits, c.expectFits);
    }
}

} // namespace
