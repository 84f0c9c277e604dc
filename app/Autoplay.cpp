#include "app/Autoplay.h"

#include <array>
#include <cctype>
#include <cmath>

#include "app/Application.h"
#include "app/EngineBridge.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSnapshot.h"
#include "game/run/eventPanelGame.h"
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
    // Hold to run; weave a little, as a thumb does.
    bridge::pointerDown(w, hold);
    double t = 0, atEnd = 0;
    while (t < kMaxSecondsPerLevel && !w.hasQuit()) {
        m_app.step(kFrame);
        t += kFrame;
        if (shown("PanelWin") || shown("PanelLose")) break;
        // Past the end of the track with nothing to end the level: stop running.
        if (atTrackEnd()) atEnd += kFrame;
        if (atEnd > 1) break;
        bridge::pointerMove(w, {kHoldX + 120.0f * static_cast<float>(std::sin(t * 1.3)), kHoldY});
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
