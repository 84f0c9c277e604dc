// The signs a new player reads on the road: level 4's hammer is the first
// machine passed by letting go, and the spike doors open only on their
// button, which must not look like the trap buttons that are to be avoided.
// The levels are built under an inactive parent, so nothing wakes and only
// the pieces' places and looks are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/RunFixture.h"
#include "engine/content/Content.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/view/MeshRenderer.h"
#include "game/run/eventKey.h"
#include "game/run/obsHammer.h"
#include "game/run/obsSpikeSpin.h"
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

// Each mechanic that asks something of the player besides steering around
// what is seen, with the board that says what (its text), in the order the
// templates are first played. A new player meets the board before the first
// machine of its kind: the turning spike bar and the hammer are passed by
// letting go, the spike doors by stepping on their button.
struct Lesson {
    const char* mechanic;
    const char* board; // the board's text id
    std::function<std::vector<float>(engine::GameObject&)> places; // the machines' z, in one template
};

template <class T>
std::vector<float> placesOf(engine::GameObject& root) {
    std::vector<float> z;
    for (T* m : root.getComponentsInChildren<T>(true)) z.push_back(m->transform().position().z);
    return z;
}

TEST_F(TrackSigns, EveryMechanicIsTaughtByItsBoardBeforeItsFirstMachine) {
    const std::vector<Lesson> lessons{
        {"hammer", "sign.letGo", placesOf<obsHammer>},
        {"turning spike bar", "sign.letGo", placesOf<obsSpikeSpin>},
        {"spike doors", "sign.stepHere", placesOf<obsSpikesDoor>},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.mechanic);
        bool met = false;
        for (int n = 1; n <= 22 && !met; ++n) {
            const std::string name = "Level" + std::to_string(n);
            engine::GameObject* root = build(name);
            ASSERT_NE(root, nullptr);
            const std::vector<float> at = lesson.places(*root);
            if (at.empty()) continue;
            met = true;
            const float first = *std::min_element(at.begin(), at.end());
            const auto boards = boardsSaying(*root, lesson.board);
            EXPECT_TRUE(std::any_of(boards.begin(), boards.end(), [&](const engine::Vec3& b) { return b.z < first; }))
                << name << " has the first " << lesson.mechanic << " at z " << first << " and no " << lesson.board
                << " board before it";
        }
        EXPECT_TRUE(met) << "no template has one";
    }
}

// A board over the road must not hide the key from the camera while the
// crowd runs up to it: the key is what a player steers for.
TEST_F(TrackSigns, NoBoardStandsBetweenTheCameraAndTheKey) {
    // The follow camera's place behind the crowd, as the run scene sets it.
    std::ifstream in(std::string(BR_CONTENT_DIR) + "/scenes/SampleScene.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    engine::Vec3 offset(0.0f);
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
        for (const auto& c : node.value("components", nlohmann::json::array()))
            if (c.value("type", "") == "cameraController")
                offset = engine::Vec3(c["offset"][0].get<float>(), c["offset"][1].get<float>(), c["offset"][2].get<float>());
        for (const auto& ch : node.value("children", nlohmann::json::array())) find(ch);
    };
    for (const auto& r : scene["roots"]) find(r);
    ASSERT_GT(offset.y, 1.0f) << "the camera controller's offset";

    int keys = 0;
    for (const std::string name : {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8",
                                   "Level9", "Level10", "Level11", "Level12", "Level13", "Level14", "Level15",
                                   "Level16", "Level17", "Level18", "Level19", "Level20", "Level21", "Level22",
                                   "LevelBonus1", "LevelBonus2", "LevelBonus3"}) {
        SCOPED_TRACE(name);
        engine::GameObject* root = build(name);
        ASSERT_NE(root, nullptr);
        struct Board {
            engine::Vec3 at;
            float halfW, halfH;
        };
        std::vector<Board> boards;
        for (engine::Canvas* c : root->getComponentsInChildren<engine::Canvas>(true)) {
            if (c->renderMode != engine::RenderMode::WorldSpace) continue;
            auto* rect = c->gameObject().getComponent<engine::RectTransform>();
            if (!rect) continue;
            const engine::Vec3 scale = c->transform().lossyScale();
            boards.push_back({c->transform().position(), rect->sizeDelta.x * scale.x / 2, rect->sizeDelta.y * scale.y / 2});
        }
        // The board (it turns to face the camera) that the line from the camera to the key crosses, if any.
        auto hiding = [&](const engine::Vec3& cam, const engine::Vec3& k) -> const Board* {
            for (const Board& b : boards) {
                engine::Vec3 facing = cam - b.at;
                facing.y = 0;
                if (glm::length(facing) < 1e-3f) continue;
                facing = glm::normalize(facing);
                const float t = glm::dot(b.at - cam, facing) / glm::dot(k - cam, facing);
                if (t <= 0 || t >= 1) continue;
                const engine::Vec3 p = cam + (k - cam) * t - b.at;
                const engine::Vec3 side = glm::normalize(glm::cross(engine::Vec3(0, 1, 0), facing));
                if (std::abs(glm::dot(p, side)) < b.halfW && std::abs(p.y) < b.halfH) return &b;
            }
            return nullptr;
        };
        for (eventKey* key : root->getComponentsInChildren<eventKey>(true)) {
            ++keys;
            const engine::Vec3 k = key->transform().position() + engine::Vec3(0, 0.6f, 0);
            // The crowd from 30 units before the key to 3 before it, on any lane.
            bool hidden = false;
            for (float d = 3.0f; d <= 30.0f && !hidden; d += 1.0f)
                for (float x : {-2.5f, -1.25f, 0.0f, 1.25f, 2.5f})
                    if (const Board* b = hiding(engine::Vec3(x, 0.0f, k.z - d) + offset, k)) {
                        ADD_FAILURE() << key->gameObject().path() << " is hidden by the board at z " << b->at.z
                                      << " from a crowd " << d << " before it at x " << x;
                        hidden = true;
                        break;
                    }
        }
    }
    EXPECT_GE(keys, 20);
}

} // namespace
