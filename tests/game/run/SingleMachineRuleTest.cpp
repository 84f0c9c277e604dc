// Content validation refuses a level with two machines of a kind that a
// button reaches through one static instance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/content/ContentValidator.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a content folder of its own on disk, with one prefab for the doors and one for
// the gun; the test adds the level file and reads the validator's complaints as plain text.
class SingleMachineRule : public ::testing::Test {
public:
    fs::path dir;
    void SetUp() override {
        registerAllComponents();
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        dir = fs::temp_directory_path() / ("br-single-machine-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short never reached TearDown, and its leftover level would be
        // validated along with the new one.
        fs::remove_all(dir);
        fs::create_directories(dir / "Prefabs");
        fs::create_directories(dir / "Level");
        write("Prefabs/Doors.json", R"({"name": "Doors", "components": [{"type": "obsSpikesDoor"}]})");
        write("Prefabs/Gun.json", R"({"name": "Gun", "components": [{"type": "obsGunSpikes"}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before validation reads it. It creates no folders, so SetUp has to make them first.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::vector<std::string> problems() {
        std::vector<std::string> out;
        for (auto& p : engine::ContentValidator::instance().validate(dir.string())) out.push_back(p.text());
        return out;
    }
};

TEST_F(SingleMachineRule, OneOfEachKindPasses) {
    // Two machines arrive through prefabs and the third is written inline, so different kinds side
    // by side must pass whichever way they are placed.
    write("Level/Level1.json", R"({"name": "Level1", "children": [{"name": "Obstacles", "children": [
        {"prefab": "Prefabs/Doors"}, {"prefab": "Prefabs/Gun"}, {"name": "Swatter", "components": [{"type": "obsDualSwatter"}]}]}]})");
    EXPECT_THAT(problems(), ::testing::IsEmpty());
}

TEST_F(SingleMachineRule, ASecondMachineOfAKindIsRefused) {
    write("Level/Level1.json", R"({"name": "Level1", "children": [{"name": "Obstacles", "children": [
        {"prefab": "Prefabs/Doors", "name": "DoorsA"}, {"prefab": "Prefabs/Gun"}, {"prefab": "Prefabs/Doors", "name": "DoorsB"}]}]})");
    // ElementsAre with a single matcher also demands exactly one problem. The paths in it start
    // below the level's root and use the names given in the level, not the prefab's own name.
    EXPECT_THAT(problems(), ::testing::ElementsAre(::testing::AllOf(
                                ::testing::HasSubstr("Level1.json"), ::testing::HasSubstr("a second obsSpikesDoor at 'Obstacles/DoorsB'"),
                                ::testing::HasSubstr("the first is at 'Obstacles/DoorsA'"))));
}

TEST_F(SingleMachineRule, EveryKindCounts) {
    for (const char* kind : {"obsSpikesDoor", "obsMobileDoor", "obsDualSwatter", "obsSpikesCouple", "obsGunSpikes"}) {
        SCOPED_TRACE(kind);
        const std::string c = std::string(R"({"type": ")") + kind + R"("})";
        // Opening the file again replaces its contents, so each kind is validated alone, without
        // the pair from the pass before.
        write("Level/Level1.json", R"({"name": "Level1", "children": [{"name": "A", "components": [)" + c +
                                       R"(]}, {"name": "B", "components": [)" + c + "]}]}");
        EXPECT_THAT(problems(), ::testing::ElementsAre(::testing::HasSubstr(std::string("a second ") + kind)));
    }
}

} // namespace
