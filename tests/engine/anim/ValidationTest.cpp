/*
 * Builds a small content folder on disk, runs the content validator over it and checks that
 * exactly the two planted faults come back: a controller with an unknown pose, and a component
 * naming a controller that has no file. The animation components are registered before validation,
 * and the folder is removed before the results are checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimRegistration.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"

namespace fs = std::filesystem;

namespace {

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on file
    // before the validator reads it.
    std::ofstream(p) << text;
}

TEST(AnimValidation, BrokenControllersAndUnknownControllerNamesAreReported) {
    // The clock count in the name keeps runs started at different moments out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() /
                         ("br-anim-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    write(dir / "anim/Good.json", R"({"states": [{"name": "Idle", "pose": "idle"}]})");
    write(dir / "anim/Props/Door.json", R"({"states": [{"name": "Shut", "pose": "oneShot"}]})");
    // Nothing refers to this controller, yet it has to be reported.
    write(dir / "anim/Broken.json", R"({"states": [{"name": "Idle", "pose": "wobble"}]})");
    write(dir / "Thing.json", R"({"name": "Thing", "children": [
        {"name": "A", "components": [{"type": "Animator", "controller": "Good"}]},
        {"name": "B", "components": [{"type": "Animator", "controller": "Props/Door"}]},
        {"name": "C", "components": [{"type": "Animator", "controller": "Missing"}]}]})");

    auto& registry = engine::ComponentRegistry::instance();
    engine::registerAnimComponents(registry);
    const engine::ContentProblems problems = engine::ContentValidator::instance().validate(dir.string(), registry);
    fs::remove_all(dir);

    bool broken = false, missing = false;
    for (const auto& p : problems) {
        SCOPED_TRACE(p.text());
        // A controller in a subfolder is named by its relative path, as in Props/Door, and must be
        // found like one at the top.
        EXPECT_EQ(p.file.find("Good"), std::string::npos);
        EXPECT_EQ(p.file.find("Door"), std::string::npos);
        if (p.file.find("anim/Broken.json") != std::string::npos) {
            broken = true;
            EXPECT_EQ(p.path, "/states/0/pose");
            EXPECT_NE(p.rule.find("unknown pose \"wobble\""), std::string::npos);
        }
        if (p.file.find("Thing.json") != std::string::npos && p.rule.find("Missing") != std::string::npos) missing = true;
    }
    EXPECT_TRUE(broken);
    EXPECT_TRUE(missing);
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
