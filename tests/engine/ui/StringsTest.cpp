// The string tables: reading them, filling placeholders, plural forms, what a
// table must hold beside English, choosing a language from the locale, and
// texts that follow a switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"

namespace {

using engine::ContentProblems;
using engine::StringTable;

// Parses a table that is expected to be sound and reports the first problem if it is not. The
// file's name has to match the language in the JSON, since a mismatch is itself a problem.
StringTable table(const std::string& file, const std::string& json) {
    StringTable t;
    ContentProblems p;
    EXPECT_TRUE(StringTable::parse(file, json, t, p)) << (p.empty() ? "" : p[0].text());
    return t;
}

std::vector<std::string> texts(const ContentProblems& ps) {
    std::vector<std::string> out;
    for (const auto& p : ps) out.push_back(p.text());
    return out;
}

// True if any problem's text contains `what`, so a test depends neither on the order of the
// problems nor on their full wording.
bool mentions(const ContentProblems& ps, const std::string& what) {
    return std::any_of(ps.begin(), ps.end(), [&](const auto& p) { return p.text().find(what) != std::string::npos; });
}

// The reference table for the tests below: a plain text, one with a placeholder, one with plural
// forms and one with two placeholders. The rows of the table check each break one of these.
const char* kEnglish = R"({"language": "en", "name": "English", "strings": {
    "shop.title": "SHOP",
    "hud.level": "LEVEL {n}",
    "keys": {"one": "{n} KEY", "other": "{n} KEYS"},
    "coins": "{coins} coins for {who}"}})";

TEST(StringTables, BrokenFilesAreProblemsNamingTheFileAndThePlace) {
    struct Case {
        const char* what;
        const char* file;
        const char* json;
        const char* expected; // part of a problem's text
    } cases[] = {
        {"not JSON", "de.json", "{", "de.json"},
        {"no strings", "de.json", R"({"language": "de", "name": "Deutsch"})", "missing \"strings\""},
        {"a number for a text", "de.json", R"({"language": "de", "name": "D", "strings": {"a": 3}})",
         "/strings/a: expected a text or an object of plural forms"},
        {"a made-up plural form", "de.json", R"({"language": "de", "name": "D", "strings": {"a": {"two": "x", "other": "y"}}})",
         "/strings/a/two: not a plural form"},
        {"plural without other", "de.json", R"({"language": "de", "name": "D", "strings": {"a": {"one": "x"}}})",
         "needs the form \"other\""},
        {"code and file disagree", "fr.json", R"({"language": "de", "name": "D", "strings": {}})", "does not match the file name"},
        {"unknown key", "de.json", R"({"language": "de", "name": "D", "strings": {}, "font": "x"})", "/font: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringTable t;
        ContentProblems p;
        // The file is given with its folder, yet only its own name counts as the language code:
        // "fr.json" holding "de" is refused.
        EXPECT_FALSE(StringTable::parse(std::string("content/strings/") + c.file, c.json, t, p));
        // Has to stop the test here, because the message below reads the first problem.
        ASSERT_FALSE(p.empty());
        EXPECT_TRUE(mentions(p, c.expected)) << texts(p)[0];
        EXPECT_TRUE(mentions(p, c.file));
    }
}

TEST(StringTables, PlaceholdersAreFilledByNameAndUnknownOnesStay) {
    // Arguments are matched by name: b is given first but still fills the second place.
    EXPECT_EQ(engine::formatText("{a} and {b}", {{"b", "2"}, {"a", "1"}}), "1 and 2");
    EXPECT_EQ(engine::formatText("{a}{a}", {{"a", "x"}}), "xx");
    // A placeholder without an argument stays in the text, braces included, rather than turning
    // into nothing.
    EXPECT_EQ(engine::formatText("LEVEL {n}", {}), "LEVEL {n}");
    // Without a closing brace this is no placeholder, so the argument "open" is not used.
    EXPECT_EQ(engine::formatText("{ open", {{"open", "x"}}), "{ open");
    // The names come back sorted and once each, so two texts can be compared by their placeholders
    // whatever order a translation puts them in.
    EXPECT_EQ(engine::placeholdersOf("{b} {a} {b}"), (std::vector<std::string>{"a", "b"}));
}

// French and Brazilian Portuguese count 0 as One, English does not, and Japanese and Chinese use
// Other even for 1. Russian goes by the last digits: 21 is One and 24 is Few, but 11 and 13 are
// Many in spite of ending in 1 and 3.
TEST(StringTables, PluralFormsFollowEachLanguagesRules) {
    struct Case {
        const char* language;
        long long n;
        engine::PluralForm form;
    } cases[] = {
        {"en", 1, engine::PluralForm::One},   {"en", 0, engine::PluralForm::Other}, {"en", 2, engine::PluralForm::Other},
        {"fr", 0, engine::PluralForm::One},   {"fr", 1, engine::PluralForm::One},   {"fr", 2, engine::PluralForm::Other},
        {"pt-BR", 0, engine::PluralForm::One}, {"ru", 1, engine::PluralForm::One},  {"ru", 21, engine::PluralForm::One},
        {"ru", 11, engine::PluralForm::Many}, {"ru", 3, engine::PluralForm::Few},   {"ru", 13, engine::PluralForm::Many},
        {"ru", 24, engine::PluralForm::Few},  {"ru", 5, engine::PluralForm::Many},  {"ru", 0, engine::PluralForm::Many},
        {"ja", 1, engine::PluralForm::Other}, {"zh-Hans", 1, engine::PluralForm::Other}, {"tr", 1, engine::PluralForm::One},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::pluralFormFor(c.language, c.n), c.form) << c.language << " " << c.n;
    const StringTable en = table("en.json", kEnglish);
    // The count that picks the form comes from the argument "n", which is passed as text like any
    // other.
    EXPECT_EQ(engine::entryText(*en.find("keys"), "en", {{"n", "1"}}), "1 KEY");
    EXPECT_EQ(engine::entryText(*en.find("keys"), "en", {{"n", "3"}}), "3 KEYS");
}

// Every row here parses without a problem; what is wrong with it shows only beside English. The
// whole German table passes although its coins text names {who} before {coins}. The plural forms
// needed depend on the table's own language: Russian needs "few", which the English entry does not
// have.
TEST(StringTables, ATableMustHoldWhatEnglishHolds) {
    const StringTable en = table("content/strings/en.json", kEnglish);
    struct Case {
        const char* what;
        const char* json;
        const char* expected; // empty: no problem
    } cases[] = {
        {"whole", R"({"language": "de", "name": "Deutsch", "strings": {"shop.title": "LADEN", "hud.level": "LEVEL {n}",
            "keys": {"one": "{n} SCHLÜSSEL", "other": "{n} SCHLÜSSEL"}, "coins": "{who}: {coins} Münzen"}})", ""},
        {"an id missing", R"({"language": "de", "name": "Deutsch", "strings": {"hud.level": "LEVEL {n}",
            "keys": {"one": "{n}", "other": "{n}"}, "coins": "{who} {coins}"}})", "de.json: /strings: missing id 'shop.title'"},
        {"a placeholder renamed", R"({"language": "de", "name": "Deutsch", "strings": {"shop.title": "LADEN", "hud.level": "LEVEL {level}",
            "keys": {"one": "{n}", "other": "{n}"}, "coins": "{who} {coins}"}})", "/strings/hud.level: placeholders {level}"},
        {"a placeholder dropped", R"({"language": "de", "name": "Deutsch", "strings": {"shop.title": "LADEN", "hud.level": "LEVEL {n}",
            "keys": {"one": "{n}", "other": "{n}"}, "coins": "{coins} Münzen"}})", "/strings/coins: placeholders {coins}"},
        {"an id English lacks", R"({"language": "de", "name": "Deutsch", "strings": {"shop.title": "LADEN", "hud.level": "LEVEL {n}",
            "keys": {"one": "{n}", "other": "{n}"}, "coins": "{who} {coins}", "extra": "x"}})", "id 'extra' is not in the English table"},
        {"plural given as one text", R"({"language": "de", "name": "Deutsch", "strings": {"shop.title": "LADEN", "hud.level": "LEVEL {n}",
            "keys": "{n} SCHLÜSSEL", "coins": "{who} {coins}"}})", "English has plural forms here"},
        {"Russian without its few form", R"({"language": "ru", "name": "Русский", "strings": {"shop.title": "МАГАЗИН",
            "hud.level": "УРОВЕНЬ {n}", "keys": {"one": "{n} КЛЮЧ", "many": "{n} КЛЮЧЕЙ", "other": "{n} КЛЮЧА"},
            "coins": "{who} {coins}"}})", "missing plural form \"few\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The code is read from the row's JSON so that the file name agrees with it; otherwise
        // table() would already fail.
        const std::string code = std::string(c.json).find("\"ru\"") != std::string::npos ? "ru" : "de";
        const StringTable t = table("content/strings/" + code + ".json", c.json);
        ContentProblems p;
        engine::checkTable(en, t, p);
        // An empty expectation means the check must report nothing at all, not merely nothing that
        // matches.
        if (!*c.expected) {
            EXPECT_TRUE(p.empty()) << texts(p)[0];
        } else {
            EXPECT_TRUE(mentions(p, c.expected)) << (p.empty() ? "no problem" : texts(p)[0]);
        }
    }
}

// Only the language part has to match: the encoding after the dot and the part after @ are
// ignored, and a different region still finds its language, so pt_PT gets "pt-BR" and zh_CN gets
// "zh-Hans". A language that is not available, C, POSIX and no locale at all give English.
TEST(LanguageChoice, TheLocaleNamesTheLanguage) {
    const std::vector<std::string> available = {"en", "de", "fr", "es", "pt-BR", "ru", "tr", "ja", "ko", "zh-Hans"};
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"},
        {nullptr, nullptr, "pt_BR", "pt-BR"},
        {nullptr, nullptr, "pt_PT.UTF-8", "pt-BR"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "xx_YY.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "zh_CN.UTF-8", "zh-Hans"},
        {nullptr, nullptr, "ja_JP.eucJP", "ja"},
        {nullptr, nullptr, "tr_TR.UTF-8@latin", "tr"},
        {"fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8", "fr"}, // LC_ALL first
        {"", "ru_RU.UTF-8", "de_DE.UTF-8", "ru"},            // an empty one counts as unset
        {nullptr, "C", "de_DE.UTF-8", "en"},                 // the first set decides, even C
        {nullptr, nullptr, "ko-KR", "ko"},                   // a browser's tag reads the same
    };
    // Unset variables print as "-", because a null char pointer must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(engine::languageFromEnvironment(c.lcAll, c.lcMessages, c.lang, available), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

// A UI world with an English and a German table loaded, for texts that have to follow the
// language.
class LocalizedTexts : public uitest::UiTest {
public:
    void SetUp() override {
        std::vector<StringTable> tables;
        tables.push_back(table("en.json", kEnglish));
        // German has no "coins" here, which the fallback to English relies on. Nothing in this
        // fixture compares the two tables, so the gap raises no problem.
        tables.push_back(table("de.json", R"({"language": "de", "name": "Deutsch", "strings": {"shop.title": "LADEN",
            "hud.level": "LEVEL {n}", "keys": {"one": "{n} SCHLÜSSEL", "other": "{n} SCHLÜSSEL"}}})"));
        world.system<engine::Localization>().setTables(std::move(tables));
    }
    // The object is switched off before the Text is added. With `active` false a test can
    // therefore set the content's fields before the text first wakes.
    engine::Text* text(const char* name, bool active = true) {
        engine::GameObject* o = world.createObject(name);
        o->setActive(active);
        return o->addComponent<engine::Text>();
    }
};

// showText leaves a text tied to its id and arguments, and a language switch writes it anew from
// them. Plain text put over it by code has to end that tie.
TEST_F(LocalizedTexts, ASwitchRedrawsShownAndHiddenTextsAndLeavesCodesOwnTexts) {
    engine::Text* title = text("Title");
    title->showText("shop.title");
    engine::Text* level = text("Level");
    level->showText("hud.level", {{"n", "7"}});
    // Inactive throughout the test, yet the switch must reach it too, or it would show the old
    // language once its object is turned on.
    engine::Text* hidden = text("Hidden", false);
    hidden->showText("keys", {{"n", "2"}});
    engine::Text* coins = text("Coins");
    coins->showText("shop.title");
    // Assigned straight to the field, with no call that could tell the text about it. The switch
    // still has to see that "SHOP" is no longer there and leave "120" alone, both to German and
    // back.
    coins->text = "120"; // code wrote a number over it
    engine::Text* fallback = text("Fallback");
    fallback->showText("coins", {{"coins", "5"}, {"who", "you"}});
    EXPECT_EQ(title->text, "SHOP");

    auto& loc = world.system<engine::Localization>();
    ASSERT_TRUE(loc.setLanguage("de"));
    EXPECT_EQ(title->text, "LADEN");
    EXPECT_EQ(level->text, "LEVEL 7");
    // The argument n=2 outlives the switch and fills the German plural form.
    EXPECT_EQ(hidden->text, "2 SCHLÜSSEL");
    EXPECT_EQ(coins->text, "120");
    EXPECT_EQ(fallback->text, "5 coins for you") << "an id German lacks shows English";

    // An unknown language is refused and German stays in use.
    EXPECT_FALSE(loc.setLanguage("xx"));
    EXPECT_EQ(loc.language(), "de");
    ASSERT_TRUE(loc.setLanguage("en"));
    EXPECT_EQ(title->text, "SHOP");
    EXPECT_EQ(coins->text, "120");
}

TEST_F(LocalizedTexts, ContentArgumentsFillATextUntilCodeGivesItsOwn) {
    engine::Text* day = text("Day", false);
    day->textId.name = "hud.level";
    // Content gives its arguments as "name=value" strings. They are set while the object is off,
    // and turning it on fills the text.
    day->textArgs = {"n=3"};
    day->gameObject().setActive(true);
    EXPECT_EQ(day->text, "LEVEL 3");
    // The id is the same as the content's, but the argument given by code wins over "n=3".
    day->showText("hud.level", {{"n", "4"}});
    EXPECT_EQ(day->text, "LEVEL 4");
}

// The fit check measures a text's own id and what its alsoShows lists; code
// showing anything else there is a failure the tests see (once per text).
TEST_F(LocalizedTexts, CodeShowsOnlyTheContentsIdOrOnesItsListNames) {
    // One text with the id and list its content gives it, the ids code then shows on it, and the
    // failures this must add up to.
    struct Case {
        const char* contentId;
        std::vector<std::string> alsoShows;
        std::vector<std::string> shown; // in order
        int failures;
    };
    // "hat.*" allows whatever starts with "hat.", at any depth, so "hat.red.big" passes while
    // "hat" and "hatCaption.title" do not. Without the star an entry stands for itself alone.
    // "hat.red" is in neither table and still expects 0 failures, so only the list decides here,
    // not whether the id has a text.
    const Case cases[] = {
        {"shop.title", {}, {"shop.title"}, 0},
        {"shop.title", {}, {"hud.level"}, 1},
        {"shop.title", {}, {"hud.level", "keys"}, 1}, // told once per text
        {"", {"hud.level"}, {"hud.level"}, 0},
        {"shop.title", {"hud.level"}, {"hud.level", "shop.title"}, 0}, // its own id after another
        {"", {"hat.*"}, {"hat.red"}, 0},
        {"", {"hat.*"}, {"hat.red.big"}, 0},
        {"", {"hat.*"}, {"hat"}, 1},
        {"", {"hat.*"}, {"hatCaption.title"}, 1},
        {"", {"hat"}, {"hat.red"}, 1},
        {"", {}, {"shop.title"}, 1},
    };
    // These tests turn the check on themselves, before any text is shown.
    world.system<engine::Localization>().requireListedIds = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contentId) + " shows " + c.shown.back());
        // The world and its count last through all rows, so each row starts again from zero.
        world.clearFailures();
        // Created inactive so that the id and the list are in place before the text wakes, as
        // content would have them.
        engine::Text* t = text("Shown", false);
        t->textId.name = c.contentId;
        t->alsoShows = c.alsoShows;
        t->gameObject().setActive(true);
        // Shown in order on the same text: "hud.level" and "keys" are both unlisted, yet they
        // count as one failure.
        for (const std::string& id : c.shown) t->showText(id);
        EXPECT_EQ(world.failureCount(), c.failures);
    }
}

TEST_F(LocalizedTexts, TheContentsIdStaysAllowedAfterCodeWroteOverItBeforeItWoke) {
    world.system<engine::Localization>().requireListedIds = true;
    engine::Text* t = text("Early", false);
    t->textId.name = "shop.title";
    // Writes over the text before it has ever woken. The content's id must still be remembered as
    // allowed, or the showText below would count as a failure.
    t->setText("120"); // code wrote a number before the panel was first shown
    t->showText("shop.title");
    // Waking comes last and must keep what showText put there.
    t->gameObject().setActive(true);
    EXPECT_EQ(world.failureCount(), 0);
    EXPECT_EQ(t->text, "SHOP");
}

} // namespace
