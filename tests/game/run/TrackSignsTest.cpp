// The signs a new player reads on the road: level 4's hammer is the first
// machine passed by letting go, and the spike doors open only on their
// button, which must not look like the trap buttons that are to be avoided.
// The levels are built under an inactive parent, so nothing wakes and only
// the pieces' places and looks are read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/RunFixture.h"
#include "engine/content/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/view/MeshRenderer.h"
#include "game/run/obsHammer.h"
#include "game/run/obsSpikesDoor.h"
#include "game/run/onTriggerButton.h"

namespace {

class TrackSigns : public RunFixture {
public:
    engine::GameObject* build(const std::string& level) {
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
        auto* parent = inactive("levels");
        engine::GameObject* root = w().system<engine::Content>().instantiate("Level/" + level, &parent->transform());
        EXPECT_NE(root, nullptr) << level;
        return root;
    }

    // World-space boards that say `text`, by where they stand.
    // Boards by the id of their text: a hidden board has not read its text yet.
    static std::vector<engine::Vec3> boardsSaying(engine::GameObject& root, const std::string& textId) {
        std::vector<engine::Vec3> at;
        for (engine::Canvas* c : root.getComponentsInChildren<engine::Canvas>(true)) {
            if (c->renderMode != engine::RenderMode::WorldSpace) continue;
            for (engine::Text* t : c->gameObject().getComponentsInChildren<engine::Text>(true))
                if (t->textId.name == textId) {
                    at.push_back(c->transform().position());
                    break;
                }
        }
        return at;
    }

    static std::string capMaterial(onTriggerButton& b) {
        for (engine::MeshRenderer* r : b.gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
            if (r->gameObject().name() == "Cap") return r->material;
        return "";
    }
};

TEST_F(TrackSigns, LevelFourSaysLetGoWhereStoppingKeepsTheCrowdClearOfItsHammer) {
    engine::GameObject* root = build("Level4");
    ASSERT_NE(root, nullptr);
    const auto hammers = root->getComponentsInChildren<obsHammer>(true);
    ASSERT_EQ(hammers.size(), 1u);
    const float hammerZ = hammers[0]->transform().position().z;

    const auto boards = boardsSaying(*root, "sign.letGo");
    ASSERT_EQ(boards.size(), 1u) << "one LET GO! board on level 4";
    // Read on the way in, before the stop line, with the hammer still in view beyond it.
    EXPECT_LT(boards[0].z, hammerZ - 8.0f);
    EXPECT_GT(boards[0].z, hammerZ - 24.0f);
    EXPECT_LT(std::fabs(boards[0].x), 2.0f) << "over the road, not off to a side";

    engine::Transform* line = root->transform().find("Signs/LetGoHammer/StopLine");
    ASSERT_NE(line, nullptr);
    const float lineZ = line->position().z;
    // A crowd that lets go on the line coasts 1.5 units; its front reaches
    // about 2 more, and the hammer's head is 2.2 long: stopped there, no one
    // is under it. Nearer than 14 the player still has the hammer in view.
    EXPECT_LT(lineZ, hammerZ - 1.1f - 2.0f - 1.5f - 1.0f);
    EXPECT_GT(lineZ, hammerZ - 14.0f);
    EXPECT_GT(lineZ, boards[0].z) << "the board comes first, then the line";
}

// The spike doors' button carries the green look and the STEP HERE board
// right over it; every trap button keeps its red cap and has no such board
// near it.
TEST_F(TrackSigns, TheDoorButtonSaysStepHereAndTheTrapButtonsDoNot) {
    int levelsWithDoors = 0;
    bool levelTenSeen = false; // played as level 12, where the playtest lost four times
    for (int n = 1; n <= 22; ++n) {
        const std::string name = "Level" + std::to_string(n);
        SCOPED_TRACE(name);
        engine::GameObject* root = build(name);
        ASSERT_NE(root, nullptr);
        const bool doors = !root->getComponentsInChildren<obsSpikesDoor>(true).empty();
        levelsWithDoors += doors ? 1 : 0;
        levelTenSeen = levelTenSeen || (doors && n == 10);
        const auto boards = boardsSaying(*root, "sign.stepHere");
        int doorButtons = 0;
        for (onTriggerButton* b : root->getComponentsInChildren<onTriggerButton>(true)) {
            const engine::Vec3 p = b->transform().position();
            int near = 0;
            for (const engine::Vec3& q : boards)
                if (std::hypot(q.x - p.x, q.z - p.z) < 3.0f) ++near;
            if (b->type == typeButtonObs::Door) {
                ++doorButtons;
                ASSERT_EQ(boards.size(), 1u);
                EXPECT_NEAR(boards[0].x, p.x, 0.01f) << "the board stands over its button";
                EXPECT_NEAR(boards[0].z, p.z, 0.01f);
                EXPECT_EQ(capMaterial(*b), "trackGo");
            } else {
                EXPECT_EQ(near, 0) << b->gameObject().path() << " is a trap's button";
                EXPECT_EQ(capMaterial(*b), "trackButton") << b->gameObject().path();
            }
        }
        EXPECT_EQ(doorButtons, doors ? 1 : 0);
    }
    EXPECT_GE(levelsWithDoors, 5);
    EXPECT_TRUE(levelTenSeen);
}

} // namespace
