// Broken content is reported with the file, the JSON path and the problem,
// both when game code loads it and when the validator walks the folder.
#include <map>

#include "ContentFixture.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/Template.h"

namespace contenttest {
namespace {

// Feeds broken JSON content to the loader and checks the problems reported. Each table row holds
// the files to write, the resource to load and the problem expected. One parameterized test writes
// the files, instantiates the resource and searches the log, then runs the validator over the same
// folder and looks for the same problem. The single tests after it cover refused resource paths, a
// broken prefab reported in two files, and several problems in one file.
struct BrokenCase {
    const char* name;
    std::map<std::string, std::string> files; // relative path -> text
    const char* load;                          // resource path instantiated
    // Has the .json ending, unlike load, and isn't always the file loaded: the cycle row loads
    // Props/A, but the problem is in Props/B.json, whose reference closes the loop.
    const char* file;                          // file named in the problem
    // Empty when reading the text fails as a whole, so no single value is named. A '/' inside a
    // key is written ~1: the override key Barrel/Tip:Gun.ammo appears as Barrel~1Tip:Gun.ammo.
    const char* path;                          // JSON Pointer named in the problem
    const char* rule;                          // part of the problem's text
    // Only the dangling reference sets it: a target name that matches nothing still yields an
    // object plus a logged problem, while Body#Mover, where Body exists without a Mover, yields
    // null.
    bool buildsAnyway = false;                 // found only when the copy is built (or validated)
};

// 20,000 levels of children: deeper than any reader walks.
const std::string kDeep = [] {
    // Each level opens an object and an array, so the text nests 40,000 brackets deep. All are
    // closed again, which leaves depth as the only thing wrong with it.
    std::string s;
    for (int i = 0; i < 20000; ++i) s += R"({"name": "n", "children": [)";
    for (int i = 0; i < 20000; ++i) s += "]}";
    return s;
}();

// Some rows separate limits that look alike: 1e999 overflows a double and fails the whole file,
// while 1e300 fits a double but not a float, so the field is named. The NUL rows pass an explicit
// length (35 and 15 bytes) because a string built from a bare literal would end at the NUL. kDeep
// must stay above the table, which copies it: these objects are initialized in order of
// definition.
const BrokenCase kBroken[] = {
    {"number out of range", {{"A.json", R"({"name": "A", "components": [{"type": "Mover", "speed": 1e999}]})"}},
     "A", "A.json", "", "a number out of range"},
    {"nesting too deep", {{"A.json", kDeep}}, "A", "A.json", "", "nested deeper than 256 levels"},
    {"float field past a float",
     {{"A.json", R"({"name": "A", "components": [{"type": "Mover", "speed": 1e300}]})"}},
     "A", "A.json", "/components/0/speed", "expected a number that fits a float"},
    {"position past a float", {{"A.json", R"({"name": "A", "transform": {"position": [0, -1e39, 0]}})"}},
     "A", "A.json", "/transform/position/1", "fits a float"},
    {"whole number past 32 bits",
     {{"A.json", R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, 99999999999]}]})"}},
     "A", "A.json", "/components/0/numbers/1", "expected a whole number"},
    {"layer past 32 bits", {{"A.json", R"({"name": "A", "layer": 4294967296})"}}, "A", "A.json", "/layer",
     "expected a whole number"},
    {"bad JSON", {{"A.json", R"({"name": "A", "components": [)"}}, "A", "A.json", "", "not valid JSON"},
    {"unknown component type",
     {{"A.json", R"({"name": "A", "components": [{"type": "Nope"}]})"}},
     "A", "A.json", "/components/0/type", "unknown component type 'Nope'"},
    {"unknown field",
     {{"A.json", R"({"name": "A", "children": [{"name": "x"}, {"name": "y"},
        {"name": "z", "components": [{"type": "Mover", "speeed": 2}]}]})"}},
     "A", "A.json", "/children/2/components/0/speeed", "unknown field 'speeed' of Mover"},
    {"unknown node key", {{"A.json", R"({"name": "A", "childs": []})"}}, "A", "A.json", "/childs", "unknown key 'childs'"},
    {"wrong type", {{"A.json", R"({"name": "A", "components": [{"type": "Mover", "speed": "fast"}]})"}},
     "A", "A.json", "/components/0/speed", "expected a number, got \"fast\""},
    {"unknown enum name",
     {{"A.json", R"({"name": "A", "components": [{"type": "Probe", "kind": "Enormous"}]})"}},
     "A", "A.json", "/components/0/kind", "unknown value 'Enormous' of Kind; expected one of Small, Big, Huge"},
    {"enum number that is no value",
     {{"A.json", R"({"name": "A", "components": [{"type": "Probe", "kind": 3}]})"}},
     "A", "A.json", "/components/0/kind", "3 is not a value of Kind"},
    {"wrong list element",
     {{"A.json", R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, "two"]}]})"}},
     "A", "A.json", "/components/0/numbers/1", "expected a whole number"},
    {"unknown row field",
     {{"A.json", R"({"name": "A", "components": [{"type": "Probe", "rows": [{"count": 2, "wieght": 1}]}]})"}},
     "A", "A.json", "/components/0/rows/0/wieght", "unknown field 'wieght' of Row"},
    {"short vector", {{"A.json", R"({"name": "A", "transform": {"position": [1, 2]}})"}},
     "A", "A.json", "/transform/position", "expected [x, y, z]"},
    {"node without name", {{"A.json", R"({"name": "A", "children": [{"tag": "x"}]})"}},
     "A", "A.json", "/children/0", "needs a \"name\""},
    {"missing prefab", {{"A.json", R"({"name": "A", "children": [{"prefab": "Props/Nothing"}]})"}},
     "A", "A.json", "/children/0/prefab", "prefab 'Props/Nothing' not found"},
    {"prefab cycle",
     {{"Props/A.json", R"({"name": "A", "children": [{"prefab": "Props/B"}]})"},
      {"Props/B.json", R"({"name": "B", "children": [{"name": "x"}, {"prefab": "Props/A"}]})"}},
     "Props/A", "Props/B.json", "/children/1/prefab", "prefab cycle: Props/A -> Props/B -> Props/A"},
    {"prefab path with ..", {{"A.json", R"({"name": "A", "children": [{"prefab": "../secret"}]})"}},
     "A", "A.json", "/children/0/prefab", "must not contain '..'"},
    {"absolute prefab path", {{"A.json", R"({"name": "A", "children": [{"prefab": "/etc/passwd"}]})"}},
     "A", "A.json", "/children/0/prefab", "must be relative"},
    {"prefab field with ..", {{"A.json", R"({"name": "A", "components": [{"type": "Probe", "prefab": "a/../../b"}]})"}},
     "A", "A.json", "/components/0/prefab", "must not contain '..'"},
    {"override of a missing child",
     {{"Props/Gun.json", R"({"name": "Gun", "components": [{"type": "Gun"}]})"},
      {"A.json", R"({"name": "A", "children": [{"prefab": "Props/Gun", "overrides": {"Barrel/Tip:Gun.ammo": 3}}]})"}},
     "A", "A.json", "/children/0/overrides/Barrel~1Tip:Gun.ammo", "no object 'Barrel/Tip' in prefab 'Props/Gun'"},
    {"override of a missing component",
     {{"Props/Gun.json", R"({"name": "Gun", "components": [{"type": "Gun"}]})"},
      {"A.json", R"({"name": "A", "children": [{"prefab": "Props/Gun", "overrides": {"Mover.speed": 3}}]})"}},
     "A", "A.json", "/children/0/overrides/Mover.speed", "the root of prefab 'Props/Gun' has no Mover"},
    {"component named in a reference is missing",
     {{"A.json", R"({"name": "A", "components": [{"type": "Gun", "owner": "Body#Mover"}], "children": [{"name": "Body"}]})"}},
     "A", "A.json", "/components/0/owner", "'Body' has no Mover"},
    {"a NUL byte with more after it",
     {{"A.json", std::string("{\"name\": \"A\"}\n\0{\"children\": garbage", 35)}},
     "A", "A.json", "", "a NUL byte at line 2, column 1"},
    {"a NUL byte inside a text",
     {{"A.json", std::string("{\"name\": \"A\0B\"}", 15)}},
     "A", "A.json", "", "a NUL byte at line 1, column 12"},
    {"dangling reference",
     {{"A.json", R"({"name": "A", "components": [{"type": "Mover", "target": "Ghost"}]})"}},
     "A", "A.json", "/components/0/target", "Ghost", true},
};

class TemplateErrors : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(TemplateErrors, NamesFileAndPathWhenLoadedAndWhenValidated) {
    const BrokenCase& c = GetParam();
    for (auto& [rel, text] : c.files) files.write(rel, text);
    // For the layer row this ends in 'A.json: /layer: '. An empty path drops its own ': ' as well,
    // so the text then stops right after 'A.json: '.
    const std::string expected = files.file(c.file) + ": " + (*c.path ? std::string(c.path) + ": " : "");

    GameObject* built = content().instantiate(c.load);
    EXPECT_EQ(built != nullptr, c.buildsAnyway);
    // This check and the next are separate, so they don't prove that one log line holds both
    // texts. The validator loop is stricter and wants file, path and rule in a single problem.
    EXPECT_TRUE(logHas(expected)) << "want a line starting " << expected << "\ngot:\n" << logText();
    EXPECT_TRUE(logHas(c.rule)) << logText();

    ContentValidator validator;
    bool found = false;
    std::string all;
    for (auto& p : validator.validate(files.dir())) {
        all += p.text() + "\n";
        if (p.file == files.file(c.file) && p.path == c.path && p.rule.find(c.rule) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << all;
}

INSTANTIATE_TEST_SUITE_P(Broken, TemplateErrors, ::testing::ValuesIn(kBroken), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest accepts only letters, digits and '_' in these names, and they must stay unique
    // after the swap: 'bad JSON' becomes bad_JSON. The cast is needed because isalnum is undefined
    // for negative char values.
    for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ContentTest, ResourcePathsOutsideTheContentFolderAreRefused) {
    files.write("A.json", R"({"name": "A"})");
    for (const char* bad : {"../A", "/A", "A.json", "Level//A", "Level/", "Le vel", ""}) {
        // Without this, the message logged for the previous path could satisfy the check for this
        // one.
        Log::clear();
        EXPECT_EQ(content().instantiate(std::string_view(bad)), nullptr) << bad;
        EXPECT_TRUE(logHas("resource path")) << bad << ": " << logText();
    }
    // The same file loads under its plain name, so the refusals came from how the paths were
    // written, not from the content.
    EXPECT_NE(content().instantiate("A"), nullptr);
}

TEST_F(ContentTest, ABrokenPrefabNamesItsOwnFileInTheIncludersProblems) {
    files.write("Props/Bad.json", R"({"name": "Bad", "components": [{"type": "Gun", "ammo": 1.5}]})");
    files.write("A.json", R"({"name": "A", "children": [{"prefab": "Props/Bad"}]})");
    // tryLoad hands back a template even for broken content, so its problems can be read directly
    // instead of searched for in the log.
    TemplatePtr t = content().tryLoad("A");
    ASSERT_FALSE(t->ok());
    std::vector<std::string> texts;
    for (auto& p : t->problems()) texts.push_back(p.text());
    EXPECT_THAT(texts, ::testing::Contains(files.file("Props/Bad.json") + ": /components/0/ammo: expected a whole number (32 bits), got 1.5"));
    // The includer gets a problem of its own at the prefab reference, which leads a reader from
    // A.json to the file with the bad ammo.
    EXPECT_THAT(texts, ::testing::Contains(files.file("A.json") + ": /children/0/prefab: prefab 'Props/Bad' has errors"));
}

TEST_F(ContentTest, EveryProblemOfAFileIsReportedNotJustTheFirst) {
    files.write("A.json", R"({"name": "A", "components": [{"type": "Mover", "speed": "x", "target": 3}, {"type": "Nope"}]})");
    TemplatePtr t = content().tryLoad("A");
    // An assert, because the lines below index up to 2. Exactly three also means that the bad
    // speed neither hides the later problems nor is reported twice.
    ASSERT_EQ(t->problems().size(), 3u);
    EXPECT_EQ(t->problems()[0].path, "/components/0/speed");
    EXPECT_EQ(t->problems()[1].path, "/components/0/target");
    EXPECT_EQ(t->problems()[2].path, "/components/1/type");
}

} // namespace
} // namespace contenttest
