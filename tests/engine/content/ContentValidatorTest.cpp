// The whole content folder checked at once: references, prefabs, asset
// names, data rules of types and rows, and data files claimed by rules.
#include "ContentFixture.h"
#include "engine/content/ContentValidator.h"
#include "engine/content/JsonReader.h"

namespace contenttest {
namespace {

// Writes small JSON folders to disk, runs the validator over them and compares the problems it
// returns as text. What counts as known is set on the validator member before the run: name
// sources list the valid sprites and clips, and file rules claim data files. A test therefore
// writes its files, registers what it needs and calls problems() last. The reader's size limit and
// the path patterns are also tested straight through their own functions, without the fixture.
class ValidatorTest : public ContentTest {
protected:
    std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (auto& p : validator.validate(files.dir())) out.push_back(p.text());
        return out;
    }
    // Builds the text a problem is expected to have. An empty path, used for a problem with a file
    // as a whole, leaves out the middle part: "file: rule" instead of "file: /rows: rule".
    std::string at(const std::string& rel, const std::string& path, const std::string& rule) {
        return files.file(rel) + (path.empty() ? "" : ": " + path) + ": " + rule;
    }
    ContentValidator validator;
};

TEST_F(ValidatorTest, ACleanFolderHasNoProblems) {
    files.write("scenes/Main.json", R"({"name": "Main", "roots": [{"name": "Player"}, {"name": "Level"}]})");
    files.write("Level/Level1.json", R"({"name": "Level1", "components": [{"type": "Mover", "target": "Player"}],
      "children": [{"prefab": "Props/Gun"}]})");
    // owner names Level1, the root of another template, which carries the Mover that owner refers
    // to. Names are accepted across files, so this is no dangling reference.
    files.write("Props/Gun.json", R"({"name": "Gun", "components": [{"type": "Gun", "owner": "Level1"}]})");
    files.write("sounds.json", R"({"clips": []})");
    EXPECT_THAT(problems(), ::testing::IsEmpty());
}

TEST_F(ValidatorTest, ReportsEveryBrokenRuleWithFileAndPath) {
    files.write("scenes/Main.json", R"({"name": "Main", "roots": [{"name": "Canvas", "children": [{"name": "Panel"}]}]})");
    files.write("Level/Level1.json", R"({"name": "Level1", "components": [
        {"type": "Probe", "i": -1, "sprite": "coin", "clip": "nope", "prefab": "Props/Missing",
         "rows": [{"count": 1}, {"count": 0}], "row": {"count": -2},
         "objects": ["Canvas/Panel", "Canvas/Panle", "Ghost"], "mover": "Body"}],
      "children": [{"name": "Body"}]})");
    files.write("sounds.json", R"({"clips": [)");
    files.write("tables/power.json", R"({"rows": []})");
    validator.addNameSource(FieldKind::Sprite, [](const std::string&) { return std::vector<std::string>{"coin", "key"}; });
    validator.addNameSource(FieldKind::Clip, [](const std::string&) { return std::vector<std::string>{"click"}; });

    const std::string level = "Level/Level1.json";
    // The match allows any order but no extra entries, so the good values beside the bad ones must
    // stay silent: sprite 'coin', the first row with count 1, and 'Canvas/Panel', which the scene
    // has.
    EXPECT_THAT(problems(),
                ::testing::UnorderedElementsAre(
                    at(level, "/components/0/i", "i must not be negative"),
                    at(level, "/components/0/clip", "unknown sound clip 'nope'"),
                    at(level, "/components/0/prefab", "prefab 'Props/Missing' not found (" + files.file("Props/Missing.json") + ")"),
                    at(level, "/components/0/rows/1/count", "count must be positive"),
                    at(level, "/components/0/row/count", "count must be positive"),
                    at(level, "/components/0/objects/1",
                       "dangling reference 'Canvas/Panle': no object of that name in this file, a scene or a template"),
                    at(level, "/components/0/objects/2",
                       "dangling reference 'Ghost': no object of that name in this file, a scene or a template"),
                    at(level, "/components/0/mover", "'Body' has no Mover"),
                    ::testing::StartsWith(at("sounds.json", "", "not valid JSON")),
                    at("tables/power.json", "", "not a scene (those live in scenes/), a template or a data file with a registered rule")));
}

TEST_F(ValidatorTest, ModulesClaimTheirDataFiles) {
    files.write("tables/power.json", R"({"rows": [1, 2]})");
    files.write("tables/sub/upgrade.json", R"({"rows": []})");
    // No rule registered here covers anim/, yet this file must add no problem, and the tables rule
    // must not be handed it.
    files.write("anim/Player.json", R"({"states": []})");
    std::vector<std::string> seen;
    validator.addFileRule("tables/**", [&](const ContentFile& f, ContentProblems& out) {
        seen.push_back(f.relative);
        // power.json holds [1, 2] and passes; upgrade.json holds an empty list and is reported.
        // Both still land in seen, which is filled before the check.
        if (f.text.find("[]") != std::string::npos) out.push_back({f.file, "/rows", "a table needs rows"});
    });
    EXPECT_THAT(problems(), ::testing::ElementsAre(at("tables/sub/upgrade.json", "/rows", "a table needs rows")));
    EXPECT_EQ(seen, (std::vector<std::string>{"tables/power.json", "tables/sub/upgrade.json"}));
}

TEST_F(ValidatorTest, ProblemsOfOnePrefabAreReportedOnce) {
    files.write("Props/Gun.json", R"({"name": "Gun", "components": [{"type": "Gun", "ammo": "x"}]})");
    // Three levels include the same broken gun, so its error would be listed again for each of
    // them if users repeated the problems of their prefabs.
    for (const char* l : {"A", "B", "C"})
        files.write(std::string(l) + ".json", std::string(R"({"name": "L", "children": [{"prefab": "Props/Gun"}]})"));
    auto all = problems();
    EXPECT_EQ(std::count(all.begin(), all.end(), at("Props/Gun.json", "/components/0/ammo", "expected a whole number (32 bits), got \"x\"")), 1);
    EXPECT_EQ(all.size(), 4u); // the gun's own problem, then "has errors" in each level
}

// A 200 MB prefab (sparse: it takes no disk) is refused before it is read.
TEST_F(ValidatorTest, AFileLargerThanTheLimitIsAProblemNotALoad) {
    files.write("Props/Huge.json", R"({"name": "Huge"})");
    std::filesystem::resize_file(files.file("Props/Huge.json"), 200u << 20);
    files.write("sounds.json", R"({"clips": []})");
    // One byte over 16 MB (16,777,217 bytes) tests the exact edge, and does so for a data file,
    // where Huge.json is a template.
    std::filesystem::resize_file(files.file("sounds.json"), (16u << 20) + 1);
    const auto found = problems();
    EXPECT_THAT(found, ::testing::Contains(::testing::HasSubstr(files.file("Props/Huge.json") + ": larger than 16 MB")));
    EXPECT_THAT(found, ::testing::Contains(::testing::HasSubstr(files.file("sounds.json") + ": larger than 16 MB")));
}

// A device whose size cannot be told is read up to the limit, not for ever
// (a script or recording named /dev/zero hung the program); an empty one reads.
TEST(JsonReaderFile, AnEndlessDeviceStopsAtTheLimit) {
    // The text put in beforehand shows whether a read touched its output: a refused one must leave
    // it alone, a good one must replace it, even with nothing.
    std::string text = "before";
    EXPECT_EQ(engine::JsonReader::readFile("/dev/zero", text), "larger than 16 MB");
    EXPECT_EQ(text, "before");
    EXPECT_EQ(engine::JsonReader::readFile("/dev/null", text), "");
    EXPECT_EQ(text, "");
}

TEST_F(ValidatorTest, MissingFolderIsAProblem) {
    auto out = validator.validate(files.dir() + "/nowhere");
    // A folder that is not there has to yield a problem, since an empty list would look the same
    // as a folder without errors.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rule, "content folder not found");
}

TEST(ContentValidatorPatterns, GlobsMatchRelativePaths) {
    struct {
        const char* pattern;
        const char* path;
        bool match;
    } cases[] = {
        {"sounds.json", "sounds.json", true},     {"sounds.json", "a/sounds.json", false},
        {"anim/**", "anim/Player.json", true},    {"anim/**", "anim/a/b.json", true},
        {"anim/*.json", "anim/a/b.json", false},  {"anim/*.json", "anim/b.json", true},
        {"**/rows.json", "rows.json", true},      {"**/rows.json", "x/y/rows.json", true},
        {"tables/*", "tables.json", false},
    };
    for (auto& c : cases) EXPECT_EQ(ContentValidator::matches(c.pattern, c.path), c.match) << c.pattern << " " << c.path;
}

} // namespace
} // namespace contenttest
