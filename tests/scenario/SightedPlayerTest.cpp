// The first ten levels played as a new player plays them: holding to run,
// seeing only what the camera shows of the road ahead, answering it a
// reaction time late, steering around what kills, toward allies and
// pickups, onto a button that says STEP HERE, and letting go where a board
// says LET GO. Every level (each bonus template at the bonus level numbers)
// must be won this way, not only by the bot, which sees the whole track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "InProcessGame.h"
#include "RunBinary.h"
#include "app/EngineBridge.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/view/Camera.h"
#include "game/combat/allyPlayer.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/cointBonus.h"
#include "game/run/eventKey.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventObstacles.h"
#include "game/run/eventPanelGame.h"
#include "game/run/giftBox.h"
#include "game/run/obsBearTrap.h"
#include "game/run/onTriggerButton.h"

namespace {

// How far ahead of the crowd's front a player makes out a piece on a phone.
constexpr float kSight = 30.0f;
// From seeing to the finger's answer.
constexpr double kReaction = 0.3;
// The fastest a thumb slides sideways (script pixels a frame).
constexpr float kThumbStep = 20.0f;
// A pixel of drag moves the crowd about this far sideways.
constexpr float kUnitsPerPixel = 0.0135f;
// A crowd member's body around its centre.
constexpr float kBody = 0.45f;
// Sideways room on the road.
constexpr float kRoadHalf = 3.6f;

struct Box {
    float minX, maxX, minZ, maxZ;
};

// What the player sees and remembers of one piece: where it has been seen
// (a swinging part over the whole of its sweep, once watched).
struct Seen {
    engine::Ref<engine::Collider> collider;
    std::optional<Box> swept;
};

// One decision, carried out a reaction time after it was taken.
struct Decision {
    double at = 0;
    float lane = 0;
    bool hold = true;
};

struct LevelRow {
    int number;       // the level number shown (1-based)
    const char* tmpl; // the template it builds
    int hpUpgrades;   // damage and armour levels bought by then (the bot's first evening)
};
void PrintTo(const LevelRow& r, std::ostream* os) { *os << "level " << r.number << " " << r.tmpl; }

class SightedPlayer : public InProcessGame, public ::testing::WithParamInterface<LevelRow> {
protected:
    void SetUp() override {}

    // A fresh save that has won every level before this one and bought
    // `hpUpgrades` levels of hit points.
    void startAt(int number, int hpUpgrades) {
        const int before = number - 1;
        {
            auto store = engine::KeyValueStore::open(dir.path / "data" / "progress.db");
            ASSERT_TRUE(store);
            store->setInt("level", before);
            store->setInt("indexLevelBonus", before / 5);
            store->setInt("saveLevelBonus", before / 5 * 5);
            // One enemy level and one drain level every second win.
            store->setInt("levelUpHPEnemy", before / 2);
            store->setInt("levelMinusHp", before / 2);
            store->setInt("levelUpDame", (hpUpgrades + 1) / 2);
            store->setInt("levelUpArmor", hpUpgrades / 2);
            store->setInt("isFinishWaitTimeDaily", 1);
        }
        start();
    }

    static std::string templateBuilt() {
        engine::Transform& t = eventLoadLevel::instance->posLevel->transform();
        for (size_t i = t.childCount(); i-- > 0;)
            if (!t.child(i)->gameObject().isPendingDestroy()) return t.child(i)->gameObject().name();
        return "";
    }
    static bool shown(panelType p) { return eventPanelGame::instance && eventPanelGame::instance->isShown(p); }

    static Box boxOf(const engine::Bounds& b) { return {b.min.x, b.max.x, b.min.z, b.max.z}; }

    // On screen and near enough to make out.
    bool inSight(const engine::Bounds& b, float front) {
        if (b.min.z > front + kSight) return false;
        const engine::Camera* cam = engine::Camera::main(w());
        if (!cam) return false;
        const engine::Vec3 v = cam->worldToViewportPoint(b.center());
        return v.z > cam->nearClipPlane && v.x > -0.05f && v.x < 1.05f && v.y > -0.05f && v.y < 1.05f;
    }

    void collect() {
        dangers.clear(), wanted.clear(), lures.clear(), stopLines.clear(), allies.clear();
        auto add = [](engine::Component* c, std::vector<Seen>& to) {
            for (engine::Collider* col : c->gameObject().getComponents<engine::Collider>()) to.push_back({col, {}});
        };
        for (auto* h : w().findObjectsOfType<eventObstacles>(true)) add(h, dangers);
        for (auto* t : w().findObjectsOfType<obsBearTrap>(true)) add(t, dangers);
        // A button is stepped on only where a STEP HERE board stands over it; any other is a trap's.
        std::vector<engine::Vec3> stepHere;
        for (engine::Text* t : w().findObjectsOfType<engine::Text>(true))
            if (t->textId.name == "sign.stepHere") stepHere.push_back(t->transform().position());
        for (auto* b : w().findObjectsOfType<onTriggerButton>(true)) {
            const engine::Vec3 p = b->transform().position();
            const bool marked = std::any_of(stepHere.begin(), stepHere.end(),
                                            [&](const engine::Vec3& q) { return std::hypot(q.x - p.x, q.z - p.z) < 3.0f; });
            add(b, marked ? wanted : dangers);
        }
        for (auto* k : w().findObjectsOfType<eventKey>(true)) add(k, lures);
        for (auto* g : w().findObjectsOfType<giftBox>(true)) add(g, lures);
        for (auto* c : w().findObjectsOfType<cointBonus>(true)) add(c, lures);
        for (auto* a : w().findObjectsOfType<allyPlayer>(true)) allies.emplace_back(a);
        // A LET GO! board stands over the line to stop at.
        for (engine::Text* t : w().findObjectsOfType<engine::Text>(true)) {
            if (t->textId.name != "sign.letGo") continue;
            for (engine::Transform* up = &t->transform(); up; up = up->parent())
                if (engine::Transform* line = up->find("StopLine")) {
                    const float z = line->position().z;
                    if (std::none_of(stopLines.begin(), stopLines.end(), [&](float s) { return std::abs(s - z) < 0.1f; }))
                        stopLines.push_back(z);
                    break;
                }
        }
        std::sort(stopLines.begin(), stopLines.end());
    }

    // Updates what has been seen. Spikes under the road show where they rise by
    // the warning slot over them.
    void look(float front) {
        for (auto* list : {&dangers, &wanted, &lures})
            for (Seen& s : *list) {
                engine::Collider* c = s.collider.get();
                if (!c || !c->isActiveAndEnabled()) continue;
                const engine::Bounds b = c->bounds();
                if (b.min.y > 2.5f || !inSight(b, front)) continue;
                const Box now = boxOf(b);
                if (list != &dangers || !s.swept) {
                    s.swept = now;
                } else {
                    s.swept->minX = std::min(s.swept->minX, now.minX), s.swept->maxX = std::max(s.swept->maxX, now.maxX);
                    s.swept->minZ = std::min(s.swept->minZ, now.minZ), s.swept->maxZ = std::max(s.swept->maxZ, now.maxZ);
                }
            }
    }

    // The lane the player steers for: clear of every danger seen ahead, through
    // allies and pickups where that is safe, no further than need be.
    float chooseLane(float x, float half, float front, float rear, float current) {
        float best = current, bestCost = 1e9f;
        // A crowd wider than the room left squeezes against the roadside wall.
        for (float lane = -kRoadHalf + kBody; lane <= kRoadHalf - kBody + 1e-3f; lane += 0.2f) {
            const float lo = std::max(lane - half, -kRoadHalf), hi = std::min(lane + half, kRoadHalf);
            // Passing from here to there sweeps the crowd over both.
            const float passLo = std::min(lo, x - half), passHi = std::max(hi, x + half);
            float cost = 0.3f * std::abs(lane - current);
            for (const Seen& s : dangers) {
                engine::Collider* c = s.collider.get();
                if (!s.swept || !c || !c->isActiveAndEnabled()) continue;
                const Box& b = *s.swept;
                if (b.maxZ < rear - 0.5f || b.minZ > front + kSight) continue;
                // The nearest danger first: what comes later is dealt with after it.
                const float ahead = std::max(0.0f, b.minZ - front);
                const bool soon = ahead < 6.0f;
                const float l = soon ? passLo : lo, h = soon ? passHi : hi;
                const float overlap = std::min(h, b.maxX + 0.3f) - std::max(l, b.minX - 0.3f);
                if (overlap > 0) cost += (2.0f + 10.0f * overlap) * (ahead < 8.0f ? 100.0f : ahead < 16.0f ? 10.0f : 1.0f);
            }
            for (const Seen& s : wanted)
                if (s.swept && s.collider && s.collider->isActiveAndEnabled() && s.swept->maxZ > front - 1.0f &&
                    s.swept->minZ < front + kSight && std::max(lo, s.swept->minX) < std::min(hi, s.swept->maxX))
                    cost -= 40.0f;
            auto lure = [&](const Box& b) {
                if (b.maxZ > front && b.minZ < front + kSight && b.maxX > lo && b.minX < hi) cost -= 1.0f;
            };
            for (const Seen& s : lures)
                if (s.swept && s.collider && s.collider->isActiveAndEnabled()) lure(*s.swept);
            for (auto& r : allies)
                if (allyPlayer* a = r.get(); a && !a->isAllyPlayer && !a->isDied && a->capsule) {
                    const engine::Bounds b = a->capsule->bounds();
                    if (inSight(b, front)) lure(boxOf(b));
                }
            if (cost < bestCost - 1e-4f) bestCost = cost, best = lane;
        }
        return best;
    }

    // The machine beyond a stop line has lifted out of the crowd's way: no
    // part of it low over the crowd's lane.
    bool clearBeyond(float line, float lo, float hi) {
        for (const Seen& s : dangers) {
            engine::Collider* c = s.collider.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const engine::Bounds b = c->bounds();
            if (b.max.z < line || b.min.z > line + 14.0f) continue;
            // A slanted arm's box reaches low only where it is far off to the side.
            if (auto* box = dynamic_cast<engine::BoxCollider*>(c)) {
                const engine::Mat4 m = box->transform().localToWorldMatrix();
                for (int i = 0; i < 8; ++i) {
                    const engine::Vec3 corner = box->center + engine::Vec3((i & 1 ? 0.5f : -0.5f) * box->size.x,
                                                                           (i & 2 ? 0.5f : -0.5f) * box->size.y,
                                                                           (i & 4 ? 0.5f : -0.5f) * box->size.z);
                    const engine::Vec3 p(m * engine::Vec4(corner, 1.0f));
                    if (p.y < 2.0f && p.x > lo && p.x < hi) return false;
                }
            } else if (b.min.y < 2.0f && b.max.x > lo && b.min.x < hi) {
                return false;
            }
        }
        return true;
    }

    struct Outcome {
        bool won = false;
        std::string story; // where the crowd thinned
    };

    Outcome play() {
        Outcome out;
        for (int i = 0; i < 600 && !shown(panelType::PanelMain); ++i) step();
        if (!shown(panelType::PanelMain)) {
            out.story = "no main screen";
            return out;
        }
        collect();
        const engine::Vec2 hold{kHoldX, kHoldY};
        float pointerX = kHoldX;
        bridge::pointerDown(w(), hold);
        bool holding = true;
        std::deque<Decision> pending;
        Decision acting{now, 0.0f, true};
        size_t nextLine = 0;
        bool waiting = false;  // let go at a stop line, watching the machine
        double liftSeen = -1;  // when the machine beyond was first seen clear
        int before = -1;
        for (int frame = 0; frame < 200 * 60; ++frame) {
            step();
            if (shown(panelType::PanelWin) || shown(panelType::PanelLose)) break;
            GameManager* run = GameManager::instancerManager.get();
            Drag* carrier = Drag::instance.get();
            if (!run || !carrier) continue;
            if (run->isBattle) {
                if (holding) bridge::pointerUp(w(), hold), holding = false;
                continue;
            }
            // The crowd as the player sees it.
            engine::Transform& all = run->parentAllPlayer->transform();
            const int n = static_cast<int>(all.childCount());
            if (n == 0) continue;
            if (before >= 0 && n < before)
                out.story += " lost " + std::to_string(before - n) + " at z " +
                             std::to_string(static_cast<int>(carrier->transform().position().z)) + " x " +
                             std::to_string(carrier->transform().position().x).substr(0, 4) + ";";
            before = n;
            std::vector<float> xs;
            float front = -1e9f;
            for (size_t k = 0; k < all.childCount(); ++k) {
                const engine::Vec3 p = all.child(k)->position();
                xs.push_back(p.x);
                front = std::max(front, p.z);
            }
            std::sort(xs.begin(), xs.end());
            const float x = xs[xs.size() / 2];
            float half = 0;
            float rear = front;
            for (size_t k = 0; k < all.childCount(); ++k) {
                const engine::Vec3 p = all.child(k)->position();
                if (front - p.z > 6.0f) continue;
                half = std::max(half, std::abs(p.x - x));
                rear = std::min(rear, p.z);
            }
            half = std::min(half, 2.4f) + kBody;

            look(front);
            Decision d{now, chooseLane(x, half, front, rear, pending.empty() ? acting.lane : pending.back().lane), true};
            // A LET GO! board: stop at its line, go on once the machine beyond has lifted.
            while (nextLine < stopLines.size() && rear > stopLines[nextLine] + 3.0f) ++nextLine, waiting = false;
            if (nextLine < stopLines.size()) {
                const float line = stopLines[nextLine];
                if (!waiting && front >= line - 1.0f && front < line + 2.0f) waiting = true, liftSeen = -1;
                if (waiting) {
                    if (clearBeyond(line, x - half, x + half)) {
                        if (liftSeen < 0) liftSeen = now;
                    } else {
                        liftSeen = -1;
                    }
                    d.hold = liftSeen >= 0;
                    if (d.hold) waiting = false, ++nextLine;
                }
            }
            pending.push_back(d);
            while (!pending.empty() && pending.front().at <= now - kReaction) acting = pending.front(), pending.pop_front();

            if (acting.hold != holding) {
                if (acting.hold) bridge::pointerDown(w(), {pointerX, kHoldY});
                else bridge::pointerUp(w(), {pointerX, kHoldY});
                holding = acting.hold;
            }
            if (!holding) continue;
            const float step = std::clamp((acting.lane - x) / kUnitsPerPixel * 0.15f, -kThumbStep, kThumbStep);
            pointerX = std::clamp(pointerX + step, 40.0f, 1040.0f);
            bridge::pointerMove(w(), {pointerX, kHoldY});
        }
        if (holding) bridge::pointerUp(w(), hold);
        for (int i = 0; i < 30 * 60 && !shown(panelType::PanelWin) && !shown(panelType::PanelLose); ++i) step();
        out.won = shown(panelType::PanelWin);
        GameManager* run = GameManager::instancerManager.get();
        out.story += " crowd at the end " + std::to_string(run ? run->crowdCount() : -1);
        return out;
    }

    std::vector<Seen> dangers, wanted, lures;
    std::vector<engine::Ref<allyPlayer>> allies;
    std::vector<float> stopLines;
};

TEST_P(SightedPlayer, WinsSteeringAroundWhatTheCameraShows) {
    const LevelRow row = GetParam();
    startAt(row.number, row.hpUpgrades);
    ASSERT_FALSE(HasFatalFailure());
    // A bonus level draws its template: build again until it is this row's.
    for (int i = 0; i < 40 && templateBuilt() != row.tmpl; ++i) {
        eventLoadLevel::instance->loadLevel();
        seconds(0.2);
    }
    ASSERT_EQ(templateBuilt(), row.tmpl);
    const Outcome o = play();
    EXPECT_TRUE(o.won) << "level " << row.number << " (" << row.tmpl << "):" << o.story;
}

INSTANTIATE_TEST_SUITE_P(FirstTen, SightedPlayer,
                         ::testing::Values(LevelRow{1, "Level1", 0}, LevelRow{2, "Level2", 1}, LevelRow{3, "Level3", 1},
                                           LevelRow{4, "Level4", 3}, LevelRow{5, "LevelBonus1", 4},
                                           LevelRow{5, "LevelBonus2", 4}, LevelRow{5, "LevelBonus3", 4},
                                           LevelRow{6, "Level5", 4}, LevelRow{7, "Level6", 5}, LevelRow{8, "Level7", 6},
                                           LevelRow{9, "Level8", 6}, LevelRow{10, "LevelBonus1", 7},
                                           LevelRow{11, "Level9", 9}, LevelRow{12, "Level10", 9}),
                         [](const ::testing::TestParamInfo<LevelRow>& i) {
                             return "Level" + std::to_string(i.param.number) + "_" + i.param.tmpl;
                         });

} // namespace
