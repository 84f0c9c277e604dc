#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <vector>
#include <cctype>
#include <cmath>

#include "app/Application.h"
#include "app/EngineBridge.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "engine/physics/Collider.h"
#include "game/GameSnapshot.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/combat/allyPlayer.h"
#include "game/run/cointBonus.h"
#include "game/run/eventKey.h"
#include "game/run/eventObstacles.h"
#include "game/run/giftBox.h"
#include "game/run/eventPanelGame.h"
#include "game/run/obsBearTrap.h"
#include "game/run/onTriggerButton.h"
#include "game/ui/eventPanelGamePlay.h"
#include "engine/ui/Image.h"

namespace {

constexpr double kFrame = ScriptRunner::kFrameSeconds;
// The start area covers the lower middle of the screen (script pixels).
constexpr float kHoldX = 540.0f, kHoldY = 1150.0f;

// The HUD's bar is full: the crowd has reached the end of the track.
bool atTrackEnd() {
    eventPanelGamePlay* hud = eventPanelGamePlay::instance.get();
    engine::Image* bar = hud ? hud->imgProcessLevel.get() : nullptr;
    return bar && hud->isActiveAndEnabled() && bar->fillAmount() >= 0.98f;
}

bool shown(const char* name) {
    for (auto& p : shownPanelNames())
        if (p == name) return true;
    return false;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Higher is better: rewards first, then the way on, then closing.
int buttonScore(const std::string& name) {
    static const std::array<std::pair<const char*, int>, 8> words{{{"video", 60}, {"claim", 50},
                                                                    {"reward", 50}, {"next", 40}, {"continue", 40},
                                                                    {"replay", 30}, {"close", 20}, {"skip", 10}}};
    const std::string n = lower(name);
    int best = 1;
    for (auto& [w, s] : words)
        if (n.find(w) != std::string::npos) best = std::max(best, s);
    return best;
}

// Lanes a thumb steers between, and how far ahead it looks (world units).
constexpr std::array<float, 7> kLanes{-3.3f, -2.2f, -1.1f, 0.0f, 1.1f, 2.2f, 3.3f};
constexpr float kLookAhead = 16.0f;
constexpr float kHalfWidth = 1.1f; // of the crowd's corridor

// What lies ahead on the track: colliders to keep out of; buttons to take
// (the doors across the road open only on theirs); pickups and waiting allies.
struct TrackAhead {
    std::vector<engine::Ref<engine::Collider>> danger;
    std::vector<engine::Ref<engine::Collider>> wanted;
    std::vector<engine::Ref<engine::Collider>> pickups;
    std::vector<engine::Ref<allyPlayer>> allies;
    engine::Ref<GameManager> level;

    void refresh(engine::World& w) {
        GameManager* run = GameManager::instancerManager.get();
        if (level == run) return;
        level = run;
        danger.clear();
        swept.clear();
        wanted.clear();
        pickups.clear();
        allies.clear();
        auto add = [&](engine::Component* c, std::vector<engine::Ref<engine::Collider>>& to) {
            for (engine::Collider* col : c->gameObject().getComponents<engine::Collider>()) to.emplace_back(col);
        };
        for (auto* h : w.findObjectsOfType<eventObstacles>(true)) add(h, danger);
        for (auto* t : w.findObjectsOfType<obsBearTrap>(true)) add(t, danger);
        for (auto* b : w.findObjectsOfType<onTriggerButton>(true)) add(b, b->type == typeButtonObs::Door ? wanted : danger);
        for (auto* k : w.findObjectsOfType<eventKey>(true)) add(k, pickups);
        for (auto* g : w.findObjectsOfType<giftBox>(true)) add(g, pickups);
        for (auto* c : w.findObjectsOfType<cointBonus>(true)) add(c, pickups);
        for (auto* a : w.findObjectsOfType<allyPlayer>(true)) allies.emplace_back(a);
    }

    // Where each danger has been seen so far: a swinging or turning part
    // is avoided over its whole sweep once watched for a cycle.
    std::vector<engine::Bounds> swept;

    void watch() {
        swept.resize(danger.size(), engine::Bounds{engine::Vec3(1e9f), engine::Vec3(-1e9f)});
        for (size_t i = 0; i < danger.size(); ++i)
            if (engine::Collider* c = danger[i].get(); c && c->isActiveAndEnabled()) {
                const engine::Bounds b = c->bounds();
                swept[i].encapsulate(b.min);
                swept[i].encapsulate(b.max);
            }
    }

    // Cost of running down a lane from z: near danger counts most.
    float cost(float lane, float z) const {
        auto overlapBounds = [&](const engine::Bounds& b, float& dz) {
            if (b.max.x < lane - kHalfWidth || b.min.x > lane + kHalfWidth) return false;
            if (b.max.z < z - 1.0f || b.min.z > z + kLookAhead || b.min.y > 2.0f) return false;
            dz = std::max(0.0f, b.min.z - z);
            return true;
        };
        auto overlap = [&](const engine::Collider& c, float& dz) {
            if (!c.isActiveAndEnabled()) return false;
            const engine::Bounds b = c.bounds();
            if (b.max.x < lane - kHalfWidth || b.min.x > lane + kHalfWidth) return false;
            if (b.max.z < z - 1.0f || b.min.z > z + kLookAhead || b.min.y > 2.0f) return false;
            dz = std::max(0.0f, b.min.z - z);
            return true;
        };
        float total = 0, dz = 0;
        for (size_t i = 0; i < danger.size(); ++i)
            if (auto* c = danger[i].get(); c && c->isActiveAndEnabled() && i < swept.size() && overlapBounds(swept[i], dz))
                total += 10.0f + (kLookAhead - dz);
        for (auto& r : wanted)
            if (auto* c = r.get(); c && overlap(*c, dz)) total -= 30.0f;
        for (auto& r : pickups)
            if (auto* c = r.get(); c && overlap(*c, dz)) total -= 2.0f;
        for (auto& r : allies)
            if (allyPlayer* a = r.get(); a && !a->isAllyPlayer && !a->isDied)
                if (auto* c = a->capsule.get(); c && overlap(*c, dz)) total -= 3.0f;
        return total;
    }
};

} // namespace

bool Autoplay::answerScreen() {
    eventPanelGame* panels = eventPanelGame::instance.get();
    if (!panels) return false;
    engine::Button* best = nullptr;
    int bestScore = 0;
    for (const panel& row : panels->listPanel) {
        engine::GameObject* screen = row.objPanel.get();
        if (!screen || !screen->activeInHierarchy() || row.type == panelType::PanelMain ||
            row.type == panelType::PanelPlayGame || row.type == panelType::PanelLoading)
            continue;
        for (engine::Button* b : screen->getComponentsInChildren<engine::Button>()) {
            if (!b->isActiveAndEnabled() || !b->interactable) continue;
            const int score = buttonScore(b->gameObject().name());
            if (score > bestScore) best = b, bestScore = score;
        }
    }
    if (!best) return false;
    std::string why;
    return m_app.world().system<engine::UiSystem>().clickObject(best->gameObject(), why);
}

bool Autoplay::playOneLevel(int index, std::string& error) {
    engine::World& w = m_app.world();
    const engine::Vec2 hold{kHoldX, kHoldY};
    // Reach the main screen, answering whatever covers it.
    double waited = 0;
    while (!shown("PanelMain") || shown("PanelDaily") || shown("PanelLoading")) {
        if (!shown("PanelLoading")) answerScreen();
        m_app.step(kFrame);
        waited += kFrame;
        if (waited > 30 || w.hasQuit()) {
            error = "level " + std::to_string(index + 1) + ": the main screen did not come";
            return false;
        }
    }
    // Hold to run; weave a little, as a thumb does, and steer out of the way
    // of what would kill the crowd.
    bridge::pointerDown(w, hold);
    double t = 0, atEnd = 0;
    float pointerX = kHoldX;
    TrackAhead ahead;
    while (t < kMaxSecondsPerLevel && !w.hasQuit()) {
        m_app.step(kFrame);
        t += kFrame;
        if (shown("PanelWin") || shown("PanelLose")) break;
        // Past the end of the track with nothing to end the level: stop running.
        if (atTrackEnd()) atEnd += kFrame;
        if (atEnd > 1) break;
        ahead.refresh(w);
        ahead.watch();
        Drag* carrier = Drag::instance.get();
        const engine::Vec3 at = carrier ? carrier->transform().position() : engine::Vec3(0.0f);
        // The cheapest lane ahead; the weave's own while nothing is better (of equally bad ones, the nearest).
        float goal = 1.6f * static_cast<float>(std::sin(t * 1.3));
        float best = ahead.cost(goal, at.z);
        for (float lane : kLanes) {
            const float c = ahead.cost(lane, at.z);
            if (c < best || (c == best && best > 0 && std::abs(lane - at.x) < std::abs(goal - at.x))) best = c, goal = lane;
        }
        // A pixel of drag moves the crowd about 0.0135 units over the next frames.
        const float step = std::clamp((goal - at.x) * 7.0f, -40.0f, 40.0f);
        pointerX = std::clamp(pointerX + step, 40.0f, 1040.0f);
        bridge::pointerMove(w, {pointerX, kHoldY});
    }
    bridge::pointerUp(w, hold);
    m_app.step(kFrame);
    return true;
}

bool Autoplay::run(int levels, nlohmann::ordered_json& report) {
    Snapshot::reset(m_app);
    for (int i = 0; i < levels; ++i) {
        std::string error;
        const bool ok = playOneLevel(i, error);
        report["snapshots"].push_back(Snapshot::take(m_app, "level-" + std::to_string(i + 1)));
        if (!ok) {
            report["result"] = "error";
            report["error"] = error;
            return false;
        }
        if (!shown("PanelWin") && !shown("PanelLose")) {
            // The level has no ending yet: nothing leads on to the next one.
            report["snapshots"].back()["note"] = "the crowd reached the end of the track; nothing ended the level";
            break;
        }
        // Take the reward path out of the result screen.
        for (int n = 0; n < 600 && (shown("PanelWin") || shown("PanelLose")); ++n) {
            if (n % 30 == 0) answerScreen();
            m_app.step(kFrame);
        }
    }
    return true;
}
