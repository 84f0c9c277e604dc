// Field values read from JSON by their described types, as data files use them.
#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/content/FieldJson.h"
#include "engine/content/ResourcePath.h"

namespace contenttest {
namespace {

struct Scalars {
    int i = 0;
    float f = 0;
    bool b = false;
    std::string text;
    Kind kind = Kind::Small;
    Vec3 v3{0.0f};
    Color color;
    std::vector<float> list;
    // The names given here are the JSON keys and also the segments of the error paths: the third
    // element of `list` is reported as /list/2.
    static void describe(TypeBuilder<Scalars>& t) {
        t.field("i", &Scalars::i).field("f", &Scalars::f).field("b", &Scalars::b).field("text", &Scalars::text);
        t.field("kind", &Scalars::kind).field("v3", &Scalars::v3).field("color", &Scalars::color).field("list", &Scalars::list);
    }
};

struct ReadCase {
    const char* json;
    // An empty string differs from null: it is the path of the document itself, as when the top
    // level is an array instead of an object.
    const char* errorPath; // null: reads fine
    const char* rule;
};

// Numbers are judged by value, not spelling: 3.0 is whole, while 3000000000 is whole but above the
// 32-bit limit of 2147483647. Kind has the values 0, 1 and 5, so 5 reads and 2 falls in the gap. A
// vector of the wrong length is blamed on the field (/v3), a wrong element on its index (/v3/1).
const ReadCase kReads[] = {
    {R"({"i": 3})", nullptr, nullptr},
    {R"({"i": 3.0})", nullptr, nullptr},
    {R"({"i": 3.5})", "/i", "expected a whole number"},
    {R"({"i": 3000000000})", "/i", "expected a whole number (32 bits)"},
    {R"({"i": true})", "/i", "expected a whole number"},
    {R"({"f": 2})", nullptr, nullptr},
    {R"({"f": "2"})", "/f", "expected a number, got \"2\""},
    {R"({"b": "true"})", "/b", "expected true or false"},
    {R"({"text": 5})", "/text", "expected a text, got 5"},
    {R"({"kind": "Big"})", nullptr, nullptr},
    {R"({"kind": 5})", nullptr, nullptr},
    {R"({"kind": "big"})", "/kind", "unknown value 'big' of Kind"},
    {R"({"kind": 2})", "/kind", "2 is not a value of Kind"},
    {R"({"v3": [1, 2]})", "/v3", "expected [x, y, z]"},
    {R"({"v3": [1, "2", 3]})", "/v3/1", "expected a number"},
    {R"({"color": "#12345"})", "/color", "expected a colour"},
    {R"({"color": "#zz0000"})", "/color", "expected a colour"},
    {R"({"color": [0, 0, 255]})", "/color/2", "colour components are 0..1"},
    {R"({"list": [1, 2, null]})", "/list/2", "expected a number, got null"},
    {R"({"lists": []})", "/lists", "unknown field 'lists' of Scalars"},
    {R"([1])", "", "expected an object of Scalars fields"},
};

class FieldJsonRead : public ::testing::TestWithParam<ReadCase> {
protected:
    // Runs before every test of the suite, so both registrations are repeated when the tests share
    // a process.
    void SetUp() override {
        registerTestComponents();
        ComponentRegistry::instance().addStruct<Scalars>("Scalars");
    }
};

TEST_P(FieldJsonRead, FitsTheTypeOrNamesWhereNot) {
    const ReadCase& c = GetParam();
    Scalars s;
    ContentProblems problems;
    const bool ok = FieldJson::read(nlohmann::json::parse(c.json), s, "table.json", problems);
    if (!c.errorPath) {
        EXPECT_TRUE(ok) << (problems.empty() ? "" : problems[0].text());
        EXPECT_TRUE(problems.empty());
        return;
    }
    EXPECT_FALSE(ok);
    // One mistake must give exactly one problem. The check is an ASSERT because the lines below
    // index the first entry.
    ASSERT_EQ(problems.size(), 1u) << c.json;
    EXPECT_EQ(problems[0].file, "table.json");
    EXPECT_EQ(problems[0].path, c.errorPath);
    EXPECT_THAT(problems[0].rule, ::testing::HasSubstr(c.rule));
}

INSTANTIATE_TEST_SUITE_P(Values, FieldJsonRead, ::testing::ValuesIn(kReads));

// Borrows the fixture for its SetUp only. A TEST_F has no parameter, so GetParam() must not be
// called here.
TEST_F(FieldJsonRead, ValuesLandInMemory) {
    Scalars s;
    ContentProblems problems;
    ASSERT_TRUE(FieldJson::read(nlohmann::json::parse(R"({"i": -4, "f": 0.25, "b": true, "text": "t", "kind": "Huge",
        "v3": [1, 2, 3], "color": "#ff000080", "list": [0.5]})"),
                                s, "table.json", problems));
    EXPECT_EQ(s.i, -4);
    EXPECT_FLOAT_EQ(s.f, 0.25f);
    EXPECT_TRUE(s.b);
    EXPECT_EQ(s.kind, Kind::Huge);
    EXPECT_EQ(s.v3, Vec3(1, 2, 3));
    // The last of the four digit pairs is alpha: ff becomes 1, and 80 is 128, so alpha is 128/255.
    EXPECT_EQ(s.color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(s.list, std::vector<float>{0.5f});
    ASSERT_TRUE(FieldJson::read(nlohmann::json::parse(R"({"color": [0.5, 0.25, 0]})"), s, "t", problems));
    // Three components mean an opaque colour: alpha goes to 1 and does not keep the 128/255 of the
    // read before.
    EXPECT_EQ(s.color, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(s.i, -4); // fields a value does not name keep what they had
}

// Row::target names another object, and a plain read has no tree to look the name up in, so the
// field itself is the problem.
TEST_F(FieldJsonRead, ReferencesAreRefusedOutsideATree) {
    Row r;
    ContentProblems problems;
    EXPECT_FALSE(FieldJson::read(nlohmann::json::parse(R"({"target": "Player"})"), r, "table.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, "/target");
}

TEST_F(FieldJsonRead, WritesWhatItReads) {
    Scalars s;
    s.i = 7;
    s.f = 0.1f;
    s.kind = Kind::Big;
    s.color = Color{1, 0, 0, 1};
    s.list = {1.5f};
    nlohmann::json j;
    FieldJson::write(*typeInfoOf<Scalars>(), &s, j);
    EXPECT_EQ(j["kind"], "Big");
    EXPECT_EQ(j["color"], "#ff0000");
    // 0.1f widened to a double would print as 0.10000000149011612; the writer has to give the
    // short form.
    EXPECT_EQ(j["f"].dump(), "0.1");
    Scalars back;
    ContentProblems problems;
    ASSERT_TRUE(FieldJson::read(j, back, "t", problems));
    EXPECT_EQ(back.i, 7);
    EXPECT_EQ(back.kind, Kind::Big);
    EXPECT_EQ(back.color, s.color);
    EXPECT_EQ(back.list, s.list);
}

TEST(ResourcePathTest, OnlyPlainRelativeNames) {
    for (const char* ok : {"Level/Level7", "scenes/SampleScene", "a_b-c/D9"}) EXPECT_TRUE(ResourcePath::isValid(ok)) << ok;
    for (const char* bad : {"", "../x", "a/../b", "/abs", "a//b", "a/", "a.json", "a b", "a\\b", "é"})
        EXPECT_FALSE(ResourcePath::isValid(bad)) << bad;
    // A valid resource path but not a scene name, which may not contain a folder.
    EXPECT_FALSE(ResourcePath::isValidSceneName("scenes/X"));
    EXPECT_EQ(ResourcePath::fileFor("content", "Level/Level7"), "content/Level/Level7.json");
}

} // namespace
} // namespace contenttest
