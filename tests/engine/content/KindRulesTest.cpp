/*
 * Checks that a table of rows covers every kind it is asked about, and that an enum's name table
 * works in both directions. The coverage tests go through one helper, which fills a report with
 * requireRowPerKind and flattens each failure to "field: rule" text, so whole results can be
 * compared at once. The name table kKindNames drives both halves: it decides which kinds need a
 * row, and the registered type must list the same names and values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>

#include "ContentFixture.h"
#include "engine/content/KindRules.h"

namespace {

using namespace engine;
using contenttest::Kind;
using contenttest::kKindNames;
using contenttest::Row;
using ::testing::ElementsAreArray;

std::vector<std::string> rulesFor(const std::vector<Row>& rows, std::span<const EnumName<Kind>> kinds,
                                  std::string_view why = {}) {
    RuleReport report;
    requireRowPerKind(report, "rows", rows, kinds, [](const Row& r) { return r.kind; }, why);
    std::vector<std::string> out;
    for (const auto& f : report.failures()) out.push_back(f.field + ": " + f.rule);
    return out;
}

Row of(Kind k) {
    Row r;
    r.kind = k;
    return r;
}

TEST(RowPerKind, NamesEveryKindWithoutARowAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"all there", {of(Kind::Huge), of(Kind::Small), of(Kind::Big)}, {}},
        {"a second row of a kind is allowed", {of(Kind::Small), of(Kind::Small), of(Kind::Big), of(Kind::Huge)}, {}},
        {"empty", {}, {"rows: no row for Small", "rows: no row for Big", "rows: no row for Huge"}},
        {"last kind missing", {of(Kind::Small), of(Kind::Big)}, {"rows: no row for Huge"}},
        {"first kind missing", {of(Kind::Big), of(Kind::Huge)}, {"rows: no row for Small"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(rulesFor(c.rows, kKindNames), ElementsAreArray(c.expected));
    }
}

TEST(RowPerKind, APartOfTheTableAsksForThoseKindsOnlyAndTheReasonFollows) {
    // subspan(1) leaves Small out of the question, so only Big is reported although Small has no
    // row either.
    EXPECT_THAT(rulesFor({of(Kind::Huge)}, std::span(kKindNames).subspan(1), "pricing it finds nothing"),
                ElementsAreArray({"rows: no row for Big: pricing it finds nothing"}));
}

TEST(EnumNames, LookUpBothWaysAndRegisterEveryValueOfTheTable) {
    EXPECT_STREQ(enumName(kKindNames, Kind::Huge), "Huge");
    // 2 lies in the gap between Big (1) and Huge (5); the answer is an empty string, not null.
    EXPECT_STREQ(enumName(kKindNames, static_cast<Kind>(2)), "");
    Kind k = Kind::Small;
    EXPECT_TRUE(enumFromName(kKindNames, "Big", k));
    EXPECT_EQ(k, Kind::Big);
    EXPECT_FALSE(enumFromName(kKindNames, "big", k));
    // A failed lookup leaves the output as it was.
    EXPECT_EQ(k, Kind::Big);
    EXPECT_FALSE(enumIsDense(kKindNames)) << "Huge is 5";

    contenttest::registerTestComponents();
    const TypeInfo& info = *typeInfoOf<Kind>();
    EXPECT_EQ(info.name, "Kind");
    const std::vector<std::pair<std::string, int>> expected{{"Small", 0}, {"Big", 1}, {"Huge", 5}};
    EXPECT_EQ(info.enumValues, expected);
}

} // namespace
