// The interface fonts cut at build time: every character of every table has a
// glyph, in its own language's font where that script has one, and a broken
// font file is an error naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <optional>
#include <unistd.h>
#include "app/Language.h"
#include "engine/content/ContentProblem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Strings.h"
#include "engine/ui/TextFit.h"

namespace {

// Pads to at least four digits: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
std::string hex(uint32_t cp) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", cp);
    return b;
}

TEST(InterfaceFonts, EveryStringOfEveryTableHasItsGlyphs) {
    const std::string dir = interfaceFontDir(BR_CONTENT_DIR);
    ASSERT_FALSE(dir.empty()) << "the build made no fonts";
    engine::FontSet fonts;
    std::string error;
    ASSERT_TRUE(fonts.loadDir(dir, error)) << error;
    engine::ContentProblems problems;
    const auto tables = engine::loadTables(std::string(BR_CONTENT_DIR) + "/strings", problems);
    // The count is pinned so that a table that did not load fails the test instead of going
    // unchecked. A new language means a new number here.
    ASSERT_EQ(tables.size(), 10u);
    std::vector<std::string> missing;
    for (const engine::StringTable& t : tables) {
        // Comes before the faceFor calls below, whose answer may depend on the language preferred.
        fonts.prefer(t.language);
        // The language's own font, where one is listed for it.
        int own = -1;
        for (size_t i = 0; i < fonts.entries().size(); ++i) {
            const auto& l = fonts.entries()[i].languages;
            if (std::find(l.begin(), l.end(), t.language) != l.end()) own = static_cast<int>(i);
        }
        auto walk = [&](const std::string& id, const std::string& text) {
            // Has no increment of its own: nextCodePoint moves i past the bytes of the character
            // it returns.
            for (size_t i = 0; i < text.size();) {
                const uint32_t cp = engine::nextCodePoint(text, i);
                if (cp == '\n') continue;
                const int face = fonts.faceFor(cp);
                // A negative face means that no font has the character, and it is tested first
                // because -1 would also differ from own. Below kFirstCjk a glyph from any font
                // will do, and a language with no font listed for it (own still -1) skips the
                // second check.
                if (face < 0) missing.push_back(t.language + " " + id + ": " + hex(cp) + " has no glyph");
                else if (cp >= engine::kFirstCjk && own >= 0 && face != own)
                    missing.push_back(t.language + " " + id + ": " + hex(cp) + " drawn from another language's font");
            }
        };
        walk("(name)", t.name);
        for (const auto& [id, e] : t.entries)
            for (const auto& form : e.forms) walk(id, form);
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " problems, the first: " << missing.front();
}

TEST(InterfaceFonts, ABrokenFontOrListIsAnErrorNamingTheFile) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("br-fonts-" + std::to_string(::getpid()));
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(tmp / name, std::ios::binary) << bytes;
    };
    // The length is given because the bytes hold zeros: without it the string would end at the
    // first one and be empty.
    const std::string cutShort("\x00\x01\x00\x00\x00\x05", 6); // a font's header naming five tables, then nothing
    // An empty optional means the file is not written at all, which is a different case from a
    // file with bad contents. The expected text is looked for anywhere in the error.
    struct Case {
        const char* what;
        std::optional<std::string> list;
        std::optional<std::string> font;
        const char* expected;
    } cases[] = {
        {"no list", std::nullopt, std::nullopt, "fonts.json: cannot be read"},
        {"a list that is no JSON", "{", std::nullopt, "fonts.json: expected"},
        {"a font outside the folder", R"({"fonts": [{"file": "../x.ttf"}]})", std::nullopt, "must sit beside it"},
        {"a missing font", R"({"fonts": [{"file": "a.ttf"}]})", std::nullopt, "a.ttf: cannot be read"},
        {"a font cut short", R"({"fonts": [{"file": "a.ttf"}]})", cutShort, "a.ttf: a table the layout needs"},
        {"not a font", R"({"fonts": [{"file": "a.ttf"}]})", "hello, world", "a.ttf: not a TrueType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiped for every row, or the a.ttf of one row would still be there for the next.
        std::filesystem::remove_all(tmp);
        std::filesystem::create_directories(tmp);
        if (c.list) write("fonts.json", *c.list);
        if (c.font) write("a.ttf", *c.font);
        engine::FontSet set;
        std::string error;
        EXPECT_FALSE(set.loadDir(tmp.string(), error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::filesystem::remove_all(tmp);
}

} // namespace
