// --validate-content on the string tables: a table that lost an id, a text
// too long for its place in one language, an id content names that English
// lacks; each a problem naming the file and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "RunBinary.h"

namespace {

namespace fs = std::filesystem;

// Changes only the first occurrence, so `from` must be long enough to hit the intended place. It
// returns void because ASSERT_NE needs that; when the text is not found, the file stays as it was.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    // Binary mode keeps line ends untranslated, and the temporary stream closes at the end of the
    // statement, so the change is on disk before the binary reads it.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ContentLanguages, ValidationNamesTheTableTheTextAndTheLanguage) {
    // `file` is relative to the content folder, and `from` must match the shipped text exactly,
    // quotes and spaces included. `expected` is a part of the output, not a whole line: renaming
    // {n} to {niveau} must give a message that names the file, the id and {niveau}.
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a table lost an id", "strings/de.json", "    \"main.shop\": \"SHOP\",\n", "",
         "strings/de.json: /strings: missing id 'main.shop'"},
        {"a placeholder renamed", "strings/fr.json", "NIVEAU {n}", "NIVEAU {niveau}",
         "strings/fr.json: /strings/hud.level: placeholders {niveau}"},
        {"a text too long for its button", "strings/es.json", "\"main.shop\": \"TIENDA\"",
         "\"main.shop\": \"TIENDA DE SOMBREROS Y ASPECTOS\"",
         "'main.shop' in es (\"TIENDA DE SOMBREROS Y ASPECTOS\") does not fit"},
        {"content names an id no table has", "Prefabs/UI/PanelPause.json", "\"textId\": \"pause.title\"",
         "\"textId\": \"pause.tittle\"", "unknown string id 'pause.tittle'"},
        // Ids code switches a text to are measured in that text's rect.
        {"a hat's name too long for the shop card that code shows it on", "strings/de.json", "\"hat.cap\": \"Kappe\"",
         "\"hat.cap\": \"Kappe mit langem Schirm und Ohrenklappen\"",
         "Prefabs/UI/ItemShop.json: /children/1/components/1: 'hat.cap' in de (\"Kappe mit langem Schirm und Ohrenklappen\") does not fit"},
        {"a message too long for the place code shows it in", "strings/ja.json", "\"daily.ready\": \"",
         "\"daily.ready\": \"新しいプレゼントの準備ができましたので今すぐ開けてください",
         "'daily.ready' in ja (\"新しいプレゼントの準備ができましたので今すぐ開けてください"},
        {"a list of what code shows names no string", "Prefabs/UI/ItemShop.json", "\"skin.*\"", "\"skins.*\"",
         "Prefabs/UI/ItemShop.json: /children/1/components/1/alsoShows/1: no string id 'skins.*'"},
    };
    // Each case breaks its own full copy of the content, so one case's damage cannot cause
    // another's message and the shipped files stay untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path content = dir.path / "content";
        fs::copy(BR_CONTENT_DIR, content, fs::copy_options::recursive);
        replaceIn(content / c.file, c.from, c.to);
        const RunResult r = runBinary({"--validate-content", "--content", content.string()}, dir.path);
        // Exactly 1 is wanted, so a run ending with another code does not pass as a reported
        // problem. The message may be on either stream, hence the joined search.
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.expected), std::string::npos) << r.out << r.err;
    }
}

} // namespace
