/*
 * Runs the game binary from outside and judges it by its exit code, its output and the JSON report
 * it leaves. The scripted tests write a list of steps into a temporary folder, pass it to the
 * binary and then parse the report from that same folder. Three outcomes are told apart: exit code
 * 0 for a finished run, 1 for a step that failed while running, and 2 for a command line or script
 * refused beforehand. Later tests use the same pattern for the store tool, reminders, autoplay and
 * text that is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include "RunBinary.h"

using nlohmann::json;

namespace {

// gtest builds a new fixture for each test, so no save carries over between tests. Two run() calls
// inside one test do share the data folder, and the second replaces script.json and report.json.
// report() therefore belongs after the run it is meant to describe, and throws if the file holds
// no complete JSON.
struct Headless : ::testing::Test {
    TempDir dir;
    RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        const auto file = dir.write("script.json", script);
        std::vector<std::string> args{"--headless", "--data-dir", (dir.path / "data").string(), "--script",
                                      file.string(), "--report", (dir.path / "report.json").string()};
        // Extra options go after the fixed ones, so a test adds --clock or the like without
        // repeating the paths.
        args.insert(args.end(), extra.begin(), extra.end());
        return runBinary(args, dir.path);
    }
    json report() { return json::parse(readFile(dir.path / "report.json")); }
};

TEST_F(Headless, WaitsClockStepsAndDumpsMakeAReport) {
    const auto r = run(R"([{"wait": 0.5}, {"dump": "first"}, {"advanceClock": 86400}, {"wait": 1}, {"dump": "second"}])",
                       {"--clock", "2026-12-23T09:30:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json rep = report();
    EXPECT_EQ(rep["result"], "ok");
    // This must be an ASSERT: the lines below index both snapshots, and operator[] on a const json
    // does not check the range.
    ASSERT_EQ(rep["snapshots"].size(), 2u);
    const json& first = rep["snapshots"][0];
    EXPECT_EQ(first["label"], "first");
    EXPECT_DOUBLE_EQ(first["time"].get<double>(), 0.5);
    // advanceClock moves the clock by a day but adds nothing to the simulated time: 0.5 + 1 gives
    // 1.5, not 86401.5.
    EXPECT_DOUBLE_EQ(rep["snapshots"][1]["time"].get<double>(), 1.5);
    for (const char* field : {"scene", "panels", "texts", "buttons", "crowd", "store", "log", "sounds", "analytics", "ads",
                              "notifications", "urls"})
        EXPECT_TRUE(first.contains(field)) << field;
}

// A wait runs the nearest whole number of frames: neither a short wait nor
// a long one whose quotient falls just under a whole frame loses one.
TEST_F(Headless, AWaitRunsTheNearestWholeNumberOfFrames) {
    const auto r = run(R"([{"wait": 0.01}, {"dump": "a"}, {"wait": 2.05}, {"dump": "b"}, {"wait": 0.5}, {"dump": "c"},
                           {"wait": 0.025}, {"dump": "d"}, {"wait": 0}, {"dump": "e"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json rep = report();
    ASSERT_EQ(rep["snapshots"].size(), 5u);
    // Running totals at 60 frames a second: 0.01 s is 0.6 of a frame and counts as 1, 2.05 s is
    // 123, 0.5 s is 30, 0.025 s is 1.5 frames and rounds up to 2, and a wait of 0 adds none. The
    // last total is thus 156. The tolerance of 1e-5 s is far below one frame (about 0.0167 s), so
    // a single lost or extra frame fails.
    const int frames[] = {1, 1 + 123, 1 + 123 + 30, 1 + 123 + 30 + 2, 1 + 123 + 30 + 2};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(rep["snapshots"][i]["time"].get<double>(), frames[i] / 60.0, 1e-5) << rep["snapshots"][i]["label"];
}

TEST_F(Headless, SameScriptSameReport) {
    // The comparison is byte for byte, so both runs get the same --clock; otherwise the time of
    // day could differ between them. The second run also starts on the data folder the first one
    // used.
    const std::string script = R"([{"wait": 1}, {"focus": false}, {"focus": true}, {"dump": "x"}])";
    ASSERT_EQ(run(script, {"--clock", "2026-01-01T00:00:00"}).exitCode, 0);
    // Read before the second run, which writes its report to the same path.
    const std::string first = readFile(dir.path / "report.json");
    ASSERT_EQ(run(script, {"--clock", "2026-01-01T00:00:00"}).exitCode, 0);
    EXPECT_EQ(first, readFile(dir.path / "report.json"));
}

TEST_F(Headless, QuitEndsTheRunEarly) {
    // The label of the second dump says what is expected: a step after quit leaves no snapshot,
    // yet the run still counts as a success.
    const auto r = run(R"([{"dump": "a"}, {"quit": true}, {"dump": "never"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(report()["snapshots"].size(), 1u);
}

// One refused script. The name becomes the test's suffix, so it must be unique and made of letters
// and digits. The script is a std::string rather than a char pointer because two cases carry a NUL
// byte inside the text.
struct BadScript {
    const char* name;
    std::string script;
    const char* message; // part of what stderr must say
};

class MalformedScripts : public ::testing::TestWithParam<BadScript> {};

// The whole script is checked before its first step runs. NegativeWait shows this: step 0 is a
// valid wait and step 1 is at fault, yet the exit code is 2 and no report appears.
TEST_P(MalformedScripts, AreUsageErrorsThatNameTheStep) {
    TempDir dir;
    const auto file = dir.write("s.json", GetParam().script);
    const auto r = runBinary({"--headless", "--data-dir", (dir.path / "d").string(), "--script", file.string(),
                              "--report", (dir.path / "r.json").string()},
                             dir.path);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "r.json")) << "nothing may run";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScripts,
    ::testing::Values(BadScript{"NotJson", "[{\"wait\": 1", "not valid JSON"},
                      BadScript{"NotArray", "{\"wait\": 1}", "JSON array"},
                      BadScript{"UnknownStep", "[{\"fly\": 1}]", "step 0: unknown step \"fly\""},
                      BadScript{"NegativeWait", "[{\"wait\": 1}, {\"wait\": -1}]", "step 1"},
                      BadScript{"SkipNotSeconds", "[{\"skip\": \"long\"}]", "step 0: \"skip\" needs seconds"},
                      BadScript{"PointNotPair", "[{\"pointerDown\": [1]}]", "[x, y]"},
                      BadScript{"DragMissingTo", "[{\"drag\": {\"from\": [1, 2], \"seconds\": 1}}]", "drag"},
                      BadScript{"TwoKeys", "[{\"wait\": 1, \"dump\": \"x\"}]", "exactly one key"},
                      BadScript{"FocusNotBool", "[{\"focus\": 1}]", "true or false"},
                      BadScript{"NumberOutOfRange", "[{\"wait\": 1e999}]", "a number out of range"},
                      BadScript{"NestedTooDeep", std::string(5000, '[') + std::string(5000, ']'), "nested deeper"},
                      BadScript{"NulThenGarbage", std::string("[{\"quit\": true}]\0garbage", 24),
                                "s.json: a NUL byte at line 1, column 17"},
                      BadScript{"NulOnALaterLine", std::string("[{\"wait\": 1},\n {\"quit\": true}]\n\0", 32),
                                "a NUL byte at line 3, column 1"},
                      BadScript{"PointerOffScreen", "[{\"pointerDown\": [540, 2000]}]", "1080 x 1920"},
                      BadScript{"PointerNegative", "[{\"pointerMove\": [-1, 10]}]", "1080 x 1920"},
                      BadScript{"DragOffScreen", "[{\"drag\": {\"from\": [1, 2], \"to\": [1200, 2], \"seconds\": 1}}]",
                                "1080 x 1920"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a malformed script, this one is well formed and fails only when the click finds no such
// button. The report is still written and keeps the snapshot taken before the failure, but the
// dump after it is not reached.
TEST_F(Headless, AFailingStepReportsAnErrorAndExitsOne) {
    const auto r = run(R"([{"dump": "before"}, {"click": "No/Such/Button"}, {"dump": "after"}])");
    EXPECT_EQ(r.exitCode, 1);
    const json rep = report();
    EXPECT_EQ(rep["result"], "error");
    EXPECT_NE(rep["error"].get<std::string>().find("step 1"), std::string::npos) << rep.dump();
    EXPECT_EQ(rep["snapshots"].size(), 1u);
}

// The step itself is valid script, so the failure comes while running: exit code 1 with a report,
// not 2 without one.
TEST_F(Headless, ScreenshotNeedsAWindow) {
    const auto r = run(R"([{"screenshot": "x.png"}])");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(report()["error"].get<std::string>().find("window"), std::string::npos);
}

struct BadArgs {
    const char* name;
    std::vector<std::string> args;
};

class BadCommandLines : public ::testing::TestWithParam<BadArgs> {};

// The message is looked for by its program name prefix, so the wording of each complaint can
// change without breaking these cases.
TEST_P(BadCommandLines, ExitTwoWithAMessage) {
    TempDir dir;
    const auto r = runBinary(GetParam().args, dir.path);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bannerroad:"), std::string::npos) << r.err;
}

// The rows cover unknown options, missing or unreadable values, and output paths that cannot be
// written as files. nan, inf and 0x10 are there because C's strtod accepts them as numbers, so
// --exit-after has to turn them away itself. A flag such as --headless takes no value, so giving
// it one is an error too.
INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLines,
                         ::testing::Values(BadArgs{"Unknown", {"--nope"}},
                                           BadArgs{"SeedNotNumber", {"--headless", "--seed", "abc"}},
                                           BadArgs{"ClockNotDate", {"--headless", "--clock", "2026-13-01"}},
                                           BadArgs{"AdsMode", {"--headless", "--ads", "maybe"}},
                                           BadArgs{"PaletteUnknown", {"--headless", "--palette", "sepia"}},
                                           BadArgs{"MissingValue", {"--headless", "--script"}},
                                           BadArgs{"WindowSize", {"--window", "big"}},
                                           BadArgs{"MissingScriptFile", {"--headless", "--script", "/no/such.json"}},
                                           BadArgs{"ExitAfterNan", {"--headless", "--exit-after", "nan"}},
                                           BadArgs{"ExitAfterInf", {"--headless", "--exit-after=inf"}},
                                           BadArgs{"ExitAfterHex", {"--headless", "--exit-after", "0x10"}},
                                           BadArgs{"ExitAfterNegative", {"--headless", "--exit-after=-1"}},
                                           BadArgs{"ReportFolderMissing", {"--headless", "--report", "/no/such/folder/r.json"}},
                                           BadArgs{"ReportIsAFolder", {"--headless", "--report", "/tmp"}},
                                           BadArgs{"TraceFolderMissing", {"--headless", "--trace-saves", "/no/such/folder/t.jsonl"}},
                                           BadArgs{"FlagWithAValue", {"--headless=yes"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpAndVersionExitZero) {
    TempDir dir;
    auto help = runBinary({"--help"}, dir.path);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = runBinary({"--version"}, dir.path);
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this tests that the output begins
    // with the name and a space.
    EXPECT_EQ(version.out.rfind("bannerroad ", 0), 0u);
}

TEST(StoreTool, ReadsWhatTheGameFolderHolds) {
    TempDir dir;
    const std::string data = (dir.path / "data").string();
    // The store command creates the key in the folder that both the get command and the headless
    // run below are given, so agreement shows that the tool and the game use the same save.
    ASSERT_EQ(runBinary({"store", "set", "level", "int", "4", "--data-dir", data}, dir.path).exitCode, 0);
    auto got = runBinary({"store", "get", "level", "--data-dir", data}, dir.path);
    EXPECT_EQ(got.exitCode, 0);
    EXPECT_EQ(got.out, "4\n");
    // A headless run on the same folder sees the key in its snapshot.
    const auto script = dir.write("s.json", R"([{"dump": "x"}])");
    ASSERT_EQ(runBinary({"--headless", "--data-dir", data, "--script", script.string(), "--report",
                         (dir.path / "r.json").string()},
                        dir.path)
                  .exitCode,
              0);
    const json rep = json::parse(readFile(dir.path / "r.json"));
    EXPECT_EQ(rep["snapshots"][0]["store"]["level"]["value"], 4);
    EXPECT_EQ(rep["snapshots"][0]["store"]["level"]["type"], "int");
}

} // namespace

namespace {

// Each snapshot's notifications list is read from its end, since the newest action comes last:
// schedule after focus is lost, cancel after it returns.
TEST_F(Headless, LosingFocusSchedulesTheReminderAndRegainingItCancels) {
    const auto r = run(R"([{"wait": 0.1}, {"focus": false}, {"dump": "away"}, {"focus": true}, {"dump": "back"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json rep = report();
    const json& away = rep["snapshots"][0]["notifications"];
    ASSERT_FALSE(away.empty()) << rep.dump(2);
    const json& scheduled = away.back();
    EXPECT_EQ(scheduled["action"], "schedule");
    EXPECT_FALSE(scheduled["title"].get<std::string>().empty());
    EXPECT_GT(scheduled["delaySeconds"].get<double>(), 0);
    const json& back = rep["snapshots"][1]["notifications"];
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back()["action"], "cancel");
}

} // namespace

namespace {

TEST(Autoplay, PlaysTheFirstLevelFromTheStartScene) {
    TempDir dir;
    // No script is given here: autoplay does the steering, and the one snapshot is labelled after
    // the level it finished.
    const auto r = runBinary({"--headless", "--autoplay", "--levels", "1", "--data-dir", (dir.path / "d").string(),
                              "--report", (dir.path / "r.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json rep = json::parse(readFile(dir.path / "r.json"));
    ASSERT_EQ(rep["snapshots"].size(), 1u);
    const json& s = rep["snapshots"][0];
    EXPECT_EQ(s["label"], "level-1");
    EXPECT_EQ(s["scene"], "SampleScene");
    EXPECT_GE(s["crowdAtCastle"].get<int>(), 20) << "steering for the allies gathers a crowd";
    // Taken when the result screens have led on: the next level has started.
    EXPECT_EQ(s["analytics"], json::array({"Level_01", "Level_02"}));
    // The start area was pressed and the run sound started and stopped.
    bool played = false, stopped = false;
    // The flags record that both actions occur for this source, in whatever order; the order
    // itself is not checked.
    for (const json& e : s["sounds"]) {
        if (e["source"] == "audioSourceRun" && e["action"] == "play") played = true;
        if (e["source"] == "audioSourceRun" && e["action"] == "stop") stopped = true;
    }
    EXPECT_TRUE(played && stopped) << s["sounds"].dump();
}

TEST(CommandLine, EveryOptionWithAValueTakesTheEqualsForm) {
    TempDir dir;
    const auto r = runBinary({"--headless", "--data-dir=" + (dir.path / "d").string(), "--seed=3", "--clock=2026-12-23T09:30:00",
                              "--ads=cancel", "--scene=SampleScene", "--exit-after=0.25",
                              "--report=" + (dir.path / "r.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json rep = json::parse(readFile(dir.path / "r.json"));
    EXPECT_EQ(rep["snapshots"][0]["scene"], "SampleScene");
    // 0.25 s is 15 frames at 60 a second; the margin of 0.02 allows one frame more or less.
    EXPECT_NEAR(rep["snapshots"][0]["time"].get<double>(), 0.25, 0.02);
}

// A stored text that is not UTF-8 is written with replacement characters.
TEST(Reports, BrokenUtf8InTheStoreStillGivesAReport) {
    TempDir dir;
    const std::string data = (dir.path / "d").string();
    // The bytes 0xFF and 0xFE never occur in valid UTF-8, and nlohmann's dump() throws on such
    // text by default, which would cost the whole report.
    ASSERT_EQ(runBinary({"store", "set", "name", "text", "Sir \xff\xfe Banner", "--data-dir", data}, dir.path).exitCode, 0);
    const auto r = runBinary({"--headless", "--data-dir", data, "--scene", "SampleScene", "--report",
                              (dir.path / "r.json").string()},
                             dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json rep = json::parse(readFile(dir.path / "r.json"));
    // Each bad byte becomes its own U+FFFD, written EF BF BD in UTF-8, so two appear between the
    // intact words.
    EXPECT_EQ(rep["snapshots"][0]["store"]["name"]["value"], "Sir \xEF\xBF\xBD\xEF\xBF\xBD Banner");
}

} // namespace
