// Scene switches: at frame boundaries, kept objects survive, held-back
// background loads wait, broken scenes leave the current one in place.
#include <chrono>
#include <thread>

#include "ContentFixture.h"
#include "engine/content/SceneManager.h"

namespace contenttest {
namespace {

class SceneTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        files.write("scenes/First.json", R"({"name": "First", "roots": [
            {"name": "Menu", "components": [{"type": "Recorder", "label": "Menu"}]},
            {"name": "Camera", "components": [{"type": "Mover", "target": "Menu"}]}]})");
        files.write("scenes/Second.json", R"({"name": "Second", "roots": [
            {"name": "Track", "components": [{"type": "Recorder", "label": "Track", "seen": "Keeper"}],
             "children": [{"name": "End"}]}]})");
        files.write("scenes/Broken.json", R"({"name": "Broken", "roots": [{"name": "X", "components": [{"type": "Nope"}]}]})");
        // Every test starts with First already active, and the events of its own waking are
        // cleared so that later lists hold only what the test causes.
        ASSERT_TRUE(scenes().loadSceneNow("First")) << logText();
        events().clear();
    }
    SceneManager& scenes() { return world.system<SceneManager>(); }
    void frame() { world.step(1.0 / 60); }

    // Steps until a background parse has finished, without relying on timing.
    void waitParsed(const SceneLoadOperation& op) {
        // At most 2000 rounds of at least 1 ms each, so a parse that never finishes fails the test
        // instead of blocking it. 0.9 is where a parsed scene stands until it is switched to.
        for (int k = 0; k < 2000 && op.progress() < 0.9f && !op.isDone(); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        // An ASSERT in a helper leaves the helper only; the calling test goes on after the
        // failure.
        ASSERT_GE(op.progress(), 0.9f);
    }
};

TEST_F(SceneTest, ASceneIsBuiltWithReferencesBetweenItsRoots) {
    EXPECT_EQ(scenes().activeSceneName(), "First");
    GameObject* menu = world.find("Menu");
    ASSERT_TRUE(menu);
    // Camera names Menu, which is another root and not its child, so lookup spans the roots of the
    // scene.
    EXPECT_EQ(world.find("Camera")->getComponent<Mover>()->target.get(), menu);
    EXPECT_EQ(world.sceneRoots().size(), 2u);
}

TEST_F(SceneTest, SwitchAtTheFrameBoundaryKeepsKeptObjectsAndDestroysTheRest) {
    GameObject* keeper = world.createObject("Keeper");
    world.dontDestroyOnLoad(keeper);
    // Held as a Ref and not a pointer, because it is asked for alive() after the object is
    // destroyed.
    Ref<GameObject> menu(world.find("Menu"));

    ASSERT_TRUE(scenes().loadScene("Second"));
    EXPECT_EQ(scenes().activeSceneName(), "First"); // not before the frame ends
    EXPECT_TRUE(menu.alive());
    frame();
    EXPECT_EQ(scenes().activeSceneName(), "Second");
    EXPECT_FALSE(menu.alive());
    EXPECT_EQ(world.find("Camera"), nullptr);
    EXPECT_EQ(world.find("Keeper"), keeper);
    ASSERT_TRUE(world.find("Track"));
    // Track alone: the kept object does not count as a root of the scene.
    EXPECT_EQ(world.sceneRoots().size(), 1u);
    // Menu updated in that frame, was torn down, then the new scene woke and
    // found the kept object by name.
    EXPECT_EQ(events(), (std::vector<std::string>{"start:Menu", "update:Menu", "destroy:Menu", "awake:Track->Keeper",
                                                  "enable:Track"}));
}

TEST_F(SceneTest, HeldBackLoadWaitsUntilAllowedThenSwitchesAtAFrameBoundary) {
    auto op = scenes().loadSceneAsync("Second");
    // Set before any frame is stepped. Switches happen at a frame boundary, so even a parse that
    // is already finished cannot take effect between these two lines.
    op->allowSceneActivation = false;
    waitParsed(*op);
    // Ten more frames after the parse show that time alone does not activate the scene.
    for (int k = 0; k < 10; ++k) frame();
    EXPECT_EQ(scenes().activeSceneName(), "First");
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    ASSERT_TRUE(world.find("Menu"));

    op->allowSceneActivation = true;
    // Drops the start and updates of the waiting frames, so the list below covers one frame. Track
    // shows no arrow there because this test has no Keeper.
    events().clear();
    frame();
    EXPECT_EQ(scenes().activeSceneName(), "Second");
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    // The whole frame ran on the old scene; the new one appeared after it.
    EXPECT_EQ(events(), (std::vector<std::string>{"update:Menu", "destroy:Menu", "awake:Track", "enable:Track"}));
    EXPECT_EQ(scenes().pendingLoads(), 0u);
}

TEST_F(SceneTest, ALoadAllowedFromTheStartSwitchesOnceParsed) {
    auto op = scenes().loadSceneAsync("Second");
    for (int k = 0; k < 2000 && !op->isDone(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frame();
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Second");
}

TEST_F(SceneTest, ABrokenOrMissingSceneKeepsTheCurrentOne) {
    Ref<GameObject> menu(world.find("Menu"));
    struct Case {
        const char* scene;
        std::string line;
    } cases[] = {
        {"Broken", files.file("scenes/Broken.json") + ": /roots/0/components/0/type: unknown component type 'Nope'"},
        {"Nowhere", files.file("scenes/Nowhere.json") + ": file not found"},
    };
    // Each scene goes through both ways of loading, with the log cleared in between, so each way
    // must report the same line by itself.
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        Log::clear();
        scenes().loadScene(c.scene);
        frame();
        EXPECT_EQ(scenes().activeSceneName(), "First");
        EXPECT_TRUE(menu.alive());
        EXPECT_TRUE(logHas(c.line)) << logText();
        EXPECT_TRUE(logHas("scene '" + std::string(c.scene) + "' not loaded; 'First' stays")) << logText();

        Log::clear();
        auto op = scenes().loadSceneAsync(c.scene);
        for (int k = 0; k < 2000 && !op->isDone(); ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(scenes().activeSceneName(), "First");
        EXPECT_TRUE(menu.alive());
        EXPECT_TRUE(logHas(c.line)) << logText();
    }
    EXPECT_FALSE(scenes().loadScene("../First"));
    // A name with a folder is refused at once, without a frame. loadSceneAsync still returns an
    // operation to ask, one that has already failed.
    EXPECT_TRUE(scenes().loadSceneAsync("a/b")->failed());
}

// Both requests fall in the same frame, and the missing Track shows that nothing of Second
// remains. Third.json also shows that a scene file may leave out its name.
TEST_F(SceneTest, TheLastRequestOfAFrameWins) {
    files.write("scenes/Third.json", R"({"roots": [{"name": "Third"}]})");
    scenes().loadScene("Second");
    scenes().loadScene("Third");
    frame();
    EXPECT_EQ(scenes().activeSceneName(), "Third");
    EXPECT_EQ(world.find("Track"), nullptr);
}

TEST_F(SceneTest, SceneNameMustMatchItsFile) {
    files.write("scenes/Other.json", R"({"name": "Another", "roots": []})");
    EXPECT_FALSE(scenes().loadSceneNow("Other"));
    EXPECT_TRUE(logHas(files.file("scenes/Other.json") + ": /name: scene name 'Another' differs from its file name 'Other'"))
        << logText();
}

TEST_F(SceneTest, FirstSceneIsASetting) {
    EXPECT_EQ(scenes().firstScene(), "Start");
    scenes().setFirstScene("Second");
    // Switches within the call, without waiting for a frame, as loadSceneNow does in SetUp.
    EXPECT_TRUE(scenes().startFirstScene());
    EXPECT_EQ(scenes().activeSceneName(), "Second");
}

} // namespace
} // namespace contenttest
