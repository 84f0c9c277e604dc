/*
 * Checks that controller files are refused with an exact message and that the ones in the content
 * folder load and behave. The table kBroken is fed to AnimatorController::read(), which takes
 * text, while the file tests go through load(); both return null on failure and add to a list of
 * problems. The character tests at the end play one shipped controller through its states in the
 * animation fixture, so changing that file's parameter names, state names or timing affects them.
 */
#include "AnimFixture.h"

#include <filesystem>

namespace {

using engine::AnimatorController;

struct BrokenRow {
    const char* name;
    const char* json;
    // Empty stands for the whole document, as in the rows where the text cannot be parsed and no
    // place inside it is known.
    const char* where;   // the place inside the file, a JSON Pointer
    const char* problem; // a piece of the message
};
// A row holds a single fault, since the test expects exactly one problem. Two number rows differ
// in where they fail: 1e999 is too large even for a double and stops the parser, so the path is
// empty, while 1e300 parses but does not fit a float, so the path names the key. For a missing key
// the path points to where it would stand, such as /states. An unknown key is refused and not
// skipped, so a slip like durationn cannot pass unseen. A transition with neither conditions nor
// an exit time is an error.
const BrokenRow kBroken[] = {
    {"not JSON", R"({"states": [)", "", "not valid JSON"},
    {"number out of range", R"({"states": [{"name": "A", "pose": "idle", "speed": 1e999}]})", "", "a number out of range"},
    {"number past a float", R"({"states": [{"name": "A", "pose": "idle", "speed": 1e300}]})", "/states/0/speed",
     "fits a float"},
    {"no states", R"({"parameters": []})", "/states", "missing"},
    {"unknown key", R"({"states": [{"name": "A", "pose": "idle", "durationn": 1}]})", "/states/0/durationn", "unknown key"},
    {"unknown pose", R"({"states": [{"name": "A", "pose": "idle"}, {"name": "B", "pose": "runn"}]})", "/states/1/pose",
     "unknown pose \"runn\""},
    {"pose object without name", R"({"states": [{"name": "A", "pose": {"amplitude": 2}}]})", "/states/0/pose/name",
     "missing"},
    {"bad vector", R"({"states": [{"name": "A", "pose": {"name": "oneShot", "rotate": [1, 2]}}]})",
     "/states/0/pose/rotate", "three numbers"},
    {"zero duration", R"({"states": [{"name": "A", "pose": "idle", "duration": 0}]})", "/states/0/duration",
     "more than 0"},
    {"event time", R"({"states": [{"name": "A", "pose": "shoot", "events": [{"time": 1.5, "op": "shooting"}]}]})",
     "/states/0/events/0/time", "0 to 1"},
    {"event op", R"({"states": [{"name": "A", "pose": "shoot", "events": [{"time": 0.5}]}]})", "/states/0/events/0/op",
     "missing"},
    {"duplicate state", R"({"states": [{"name": "A", "pose": "idle"}, {"name": "A", "pose": "run"}]})",
     "/states/1/name", "second state"},
    {"parameter type", R"({"parameters": [{"name": "x", "type": "int"}], "states": [{"name": "A", "pose": "idle"}]})",
     "/parameters/0/type", "not float, bool or trigger"},
    {"trigger default", R"({"parameters": [{"name": "x", "type": "trigger", "default": true}], "states": [{"name": "A", "pose": "idle"}]})",
     "/parameters/0/default", "no default"},
    {"default state", R"({"defaultState": "Z", "states": [{"name": "A", "pose": "idle"}]})", "/defaultState",
     "no state is named \"Z\""},
    {"transition target", R"({"states": [{"name": "A", "pose": "idle"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
     "/transitions/0/to", "no state is named \"B\""},
    {"condition on a missing parameter",
     R"({"states": [{"name": "A", "pose": "idle"}], "transitions": [{"from": "any", "to": "A", "when": [{"param": "q"}]}]})",
     "/transitions/0/when/0/param", "no parameter is named \"q\""},
    {"float tested like a bool",
     R"({"parameters": [{"name": "Speed", "type": "float"}], "states": [{"name": "A", "pose": "idle"}],
        "transitions": [{"from": "any", "to": "A", "when": [{"param": "Speed", "is": true}]}]})",
     "/transitions/0/when/0", "needs \"greater\" or \"less\""},
    {"trigger with a test",
     R"({"parameters": [{"name": "go", "type": "trigger"}], "states": [{"name": "A", "pose": "idle"}],
        "transitions": [{"from": "any", "to": "A", "when": [{"param": "go", "is": false}]}]})",
     "/transitions/0/when/0", "takes no test"},
    {"transition that always fires", R"({"states": [{"name": "A", "pose": "idle"}, {"name": "B", "pose": "run"}],
        "transitions": [{"from": "A", "to": "B"}]})",
     "/transitions/0", "neither conditions"},
    {"toSelf from a state",
     R"({"parameters": [{"name": "go", "type": "trigger"}], "states": [{"name": "A", "pose": "idle"}],
        "transitions": [{"from": "A", "to": "A", "when": [{"param": "go"}], "toSelf": true}]})",
     "/transitions/0/toSelf", "any-state"},
};

TEST(ControllerFile, ErrorsNameTheFileThePathAndTheProblem) {
    for (const auto& row : kBroken) {
        SCOPED_TRACE(row.name);
        engine::ContentProblems problems;
        EXPECT_EQ(AnimatorController::read(row.json, "content/anim/Broken.json", problems), nullptr) << "accepted";
        // Stops the test if the count is wrong, because the lines below index the first problem.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, "content/anim/Broken.json");
        EXPECT_EQ(problems[0].path, row.where);
        // Looks for a piece of the message only, so the rest of the wording can change without
        // touching the table.
        EXPECT_NE(problems[0].rule.find(row.problem), std::string::npos) << problems[0].text();
    }
}

TEST(ControllerFile, MissingFileIsNamed) {
    engine::ContentProblems problems;
    EXPECT_EQ(AnimatorController::load("/nonexistent/anim/Gone.json", problems), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "/nonexistent/anim/Gone.json");
}

TEST(ControllerFile, EveryShippedControllerLoads) {
    int files = 0;
    // Reads the folder itself and does not descend into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BR_CONTENT_DIR) + "/anim")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        engine::ContentProblems problems;
        EXPECT_NE(AnimatorController::load(entry.path(), problems), nullptr);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front().text();
    }
    // Guards against passing without having looked at anything, as an empty folder would. Tests
    // elsewhere load Character.json and OneShot.json from it.
    EXPECT_GE(files, 2);
}

// The character controller as the game drives it.
TEST_F(AnimTest, CharacterControllerRunsLeansJumpsShootsAndDies) {
    auto* o = world.createObject("player");
    // The counter sits on a child, so shots are counted only if events reach receivers below the
    // animator's object.
    auto* gun = world.createObject("shooting", &o->transform())->addComponent<ShotCounter>();
    auto* a = o->addComponent<engine::Animator>();
    a->setController(AnimatorController::fromFile(std::string(BR_CONTENT_DIR) + "/anim/Character.json"));
    world.step(kStep);
    EXPECT_TRUE(a->isInState("Idle"));

    a->setFloat("Speed", 1);
    run(0.125);
    EXPECT_TRUE(a->isInState("Run"));
    a->setBool("isMoveLeft", true);
    run(0.125);
    EXPECT_TRUE(a->isInState("LeanLeft"));
    a->setBool("isMoveLeft", false);
    a->setBool("isMoveRight", true);
    run(0.125);
    EXPECT_TRUE(a->isInState("LeanRight"));
    a->setBool("isMoveRight", false);

    a->setTrigger("Jump");
    run(0.125);
    EXPECT_TRUE(a->isInState("Jump"));
    // Speed is still 1, so the end of the jump leads back to Run.
    run(1.0);
    EXPECT_TRUE(a->isInState("Run"));

    a->setFloat("Speed", -1);
    a->setTrigger("shoot");
    run(0.125);
    EXPECT_TRUE(a->isInState("Shoot"));
    run(1.0);
    // The state has run for 1.125 s here, and the next shot would come at 1.55 s.
    EXPECT_EQ(gun->shots, 3); // at 0.05, 0.55 and 1.05 s: one per 0.5 s cycle, through the child that holds the gun
    a->setTrigger("resetState");
    // Would reach 1.625 s if the shooting went on, so an unchanged count shows that the reset
    // ended it.
    run(0.5);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_EQ(gun->shots, 3);

    a->setBool("died", true);
    // Set together with died, so both compete in the same frame and death has to win.
    a->setTrigger("shoot"); // the dead do not shoot
    run(0.5);
    EXPECT_TRUE(a->isInState("Die"));
    EXPECT_EQ(gun->shots, 3);

    o->setActive(false); // hidden a second after death, shown again for the next level
    o->setActive(true);
    // A parameter that outlived the deactivation would show in this frame: a died that was still
    // true would lead to Die again.
    world.step(kStep);
    EXPECT_TRUE(a->isInState("Idle"));
    EXPECT_FALSE(a->getBool("died"));
}

TEST_F(AnimTest, CharacterDancesUntilToldOtherwise) {
    auto* o = world.createObject("enemy");
    auto* a = o->addComponent<engine::Animator>();
    a->setController(AnimatorController::fromFile(std::string(BR_CONTENT_DIR) + "/anim/Character.json"));
    a->setBool("dance", true);
    // Dancing is held by a bool, not started by a trigger, so it goes on for as long as the value
    // stays true.
    run(2.0);
    EXPECT_TRUE(a->isInState("Dance"));
    a->setBool("dance", false);
    run(0.125);
    EXPECT_TRUE(a->isInState("Idle"));
}

} // namespace
