/*
 * Fills the loading bar and then does what the caller asked for. runAniLoading starts a scene load
 * held back from activation, or none, adds a fixed step to the bar each frame, and at the end lets
 * the scene in or shows the main panel. A failed load ends in backToWhereItCameFrom. The
 * operation, the step and the fill live on the component, so every sequence run on it shares them.
 */
#include "game/ui/eventLoadingInGame.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/run/RunEvents.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/LoadingBar.h"

void eventLoadingInGame::awake() {
    engine::claimInstance(instance, this);
    // The loader runs the bar as its own sequence, as it always has.
    runEvents::runLoadingBar = [](engine::Component& on) {
        // The panel is looked up at each call, so the hook keeps no pointer to one that has gone.
        // False tells the caller that no bar was started.
        eventLoadingInGame* loading = instance.get();
        if (!loading) return false;
        on.startCoroutine(loading->runAniLoading(false, false));
        return true;
    };
}

void eventLoadingInGame::describe(engine::TypeBuilder<eventLoadingInGame>& t) {
    t.field("imgBar", &eventLoadingInGame::imgBar)
        .field("timeLoading", &eventLoadingInGame::timeLoading)
        .field("txtMessage", &eventLoadingInGame::txtMessage);
    t.rule([](const eventLoadingInGame& l, engine::RuleReport& r) {
        if (l.timeLoading < 0) r.fail("timeLoading", "must not be negative");
    });
}

void eventLoadingInGame::onEnable() { setBarFill(0); }

float eventLoadingInGame::barFill() const {
    if (auto* img = imgBar.get()) return img->fillAmount();
    return m_fill;
}

// The clamp lets the bar end on exactly 1 whatever the step: with 0.3 it goes 0.3, 0.6, 0.9, 1.
void eventLoadingInGame::setBarFill(float v) {
    m_fill = std::clamp(v, 0.0f, 1.0f);
    if (auto* img = imgBar.get()) img->setFillAmount(m_fill);
}

engine::Routine eventLoadingInGame::runAniLoading(bool isLoadSceneConstruction, bool isLoadSceneGamePlay) {
    // Keep what this sequence needs: it runs on the caller's component.
    engine::Ref<eventLoadingInGame> self(this);
    engine::World& w = world();
    if (isLoadSceneConstruction || isLoadSceneGamePlay) {
        operation = w.system<engine::SceneManager>().loadSceneAsync(isLoadSceneConstruction ? "SceneConstruction"
                                                                                             : "SampleScene");
        // Held back from the start, so that a quick load cannot switch scenes before the bar is
        // full.
        if (operation) operation->allowSceneActivation = false;
    }
    // The step is worked out once, from this frame's time, and later frames add the same amount
    // however long they take.
    fillAmount = loadingBarStep(timeLoading, w.deltaTime());
    setBarFill(barFill() + fillAmount);
    for (;;) {
        co_await engine::nextFrame();
        // The routine runs on another component and can outlast this one, so this is checked after
        // each wait, before any member is touched.
        if (!self) co_return;
        // Tested before adding, so the full bar stays for a frame: with a step of 0.25 the fill
        // reaches 1 on the third pass, and the fourth leaves the loop.
        if (barFill() >= 1.0f) break;
        setBarFill(barFill() + fillAmount);
    }
    if (isLoadSceneConstruction || isLoadSceneGamePlay) {
        // The local copy keeps this load alive through the waits, even if the member is set to
        // another one.
        std::shared_ptr<engine::SceneLoadOperation> op = operation;
        if (op) op->allowSceneActivation = true;
        // A scene that cannot be loaded leaves the bar where it came from
        // instead of up for ever; on a switch this routine ends with the scene.
        while (op && !op->isDone()) {
            co_await engine::nextFrame();
            if (!self) co_return;
        }
        // A null operation means the load never started; it is handled like one that failed.
        if (!op || op->failed()) {
            const std::string name = isLoadSceneConstruction ? "SceneConstruction" : "SampleScene";
            engine::Log::error("loading: the scene \"" + name + "\" could not be loaded; staying here");
            if (engine::Text* t = txtMessage.get())
                t->showText(isLoadSceneConstruction ? "game.loadBaseFailed" : "game.loadRoadFailed");
            backToWhereItCameFrom();
        }
    } else if (eventPanelGame* panels = eventPanelGame::instance.get()) {
        panels->showHidePanel(panelType::PanelMain);
    }
}

void eventLoadingInGame::backToWhereItCameFrom() {
    if (engine::GameObject* m = txtMessage ? &txtMessage->gameObject() : nullptr) {
        // The message stays on screen a moment after the panel has gone.
        m->setActive(true);
        // The hiding comes three seconds later, when the message object may be gone, so the
        // callback holds a Ref.
        engine::Ref<engine::GameObject> msg(m);
        invoke("hideMessage", 3.0, [msg] {
            if (engine::GameObject* g = msg.get()) g->setActive(false);
        });
    }
    // With no eventPanelGame to change panels, this one hides itself, or the full bar would stay
    // up.
    if (eventPanelGame* panels = eventPanelGame::instance.get()) panels->showHidePanel(panelType::PanelMain);
    else gameObject().setActive(false);
}
