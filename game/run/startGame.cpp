/*
 * Turns presses on the start area into the switch to the play panel and looks after the hint that
 * asks for the press. A press clears isShow and shows PanelPlayGame; a release sets isShow again
 * and schedules showRepeat, which checks the state afresh because a battle may begin during the
 * delay. Apart from that, lateUpdate hides the hint, child 0, while another screen covers the area
 * and brings it back afterwards.
 */
#include "game/run/startGame.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/Accessibility.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "game/run/eventPanelGame.h"

void startGame::describe(engine::TypeBuilder<startGame>& t) {
    t.field("isShow", &startGame::isShow);
    t.op("pressStart", &startGame::pressStart)
        .op("releaseStart", &startGame::releaseStart)
        .op("showRepeat", &startGame::showRepeat);
}

void startGame::onPointerDown(const engine::PointerEvent&) { pressStart(); }
void startGame::onPointerUp(const engine::PointerEvent&) { releaseStart(); }

bool startGame::covered() {
    // The shop is a screen over the main screen, outside the panel switcher.
    bool covered = false;
    // Listeners answer by setting the flag passed in; if it stays false, the panel switcher
    // decides.
    runEvents::mainScreenCovered.invoke(covered);
    if (covered) return true;
    eventPanelGame* panels = eventPanelGame::instance.get();
    if (!panels) return false;
    for (int k = 0; k < kPanelTypeCount; ++k) {
        const auto type = static_cast<panelType>(k);
        if (type != panelType::PanelMain && type != panelType::PanelPlayGame && panels->isShown(type)) return true;
    }
    return false;
}

void startGame::showHowToRun() {
    const int tap = accessibility::tapToRun() ? 1 : 0;
    // With no child yet the mode is not stored, so a later frame still sets the text.
    if (tap == m_howToRun || transform().childCount() == 0) return;
    m_howToRun = tap;
    // Depth-first walk with its own stack, since the text may sit at any depth under the hint.
    std::vector<engine::Transform*> open{transform().child(0)};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        for (size_t i = 0; i < t->childCount(); ++i) open.push_back(t->child(i));
        if (auto* text = t->gameObject().getComponent<engine::Text>())
            if (text->textId.name == "hud.holdToRun" || text->textId.name == "hud.tapToRun")
                text->showText(tap ? "hud.tapToRun" : "hud.holdToRun");
    }
}

void startGame::lateUpdate() {
    if (transform().childCount() == 0) return;
    showHowToRun();
    engine::GameObject& hint = transform().child(0)->gameObject();
    if (covered()) {
        if (hint.activeSelf()) {
            hint.setActive(false);
            // Set only when the hint was really showing, so uncovering never reveals one that a
            // press had hidden.
            m_hintHeldBack = true;
        }
    } else if (m_hintHeldBack) {
        m_hintHeldBack = false;
        hint.setActive(true);
    }
}

void startGame::showHint(bool show) {
    // Forgets a held-back hint; otherwise lateUpdate could undo this call once the screen is
    // uncovered.
    m_hintHeldBack = false;
    if (transform().childCount() > 0) transform().child(0)->gameObject().setActive(show);
}

void startGame::pressStart() {
    // Comes before the checks, so even a press that is ignored stops a pending hint.
    cancelInvoke("showRepeat");
    if (!isShow || covered()) return;
    isShow = false;
    if (eventPanelGame* panels = eventPanelGame::instance.get()) panels->showHidePanel(panelType::PanelPlayGame);
    showHint(false);
}

void startGame::releaseStart() {
    // While more than one touch is counted the release is ignored: isShow stays as it is and no
    // hint is scheduled.
    if (world().system<engine::Input>().touchCount() > 1) return;
    isShow = true;
    GameManager* run = GameManager::instancerManager.get();
    if (!run || !run->isBattle) invoke("showRepeat", kHintDelay, [this] { showRepeat(); });
}

void startGame::showRepeat() {
    // A run a tap began goes on after the finger lifts: no hint over it.
    if (!isShow || Drag::running(world())) return;
    if (GameManager* run = GameManager::instancerManager.get(); run && (run->isBattle || run->isEnemyWin)) return;
    showHint(true);
}
