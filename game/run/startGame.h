#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

// The start area of the main panel: the first press shows the run HUD
// (which starts the run); after every release the hint (first child) comes
// back 2 s later until the castle phase begins.
class startGame : public engine::Component, public engine::PointerHandler {
public:
    static constexpr double kHintDelay = 2.0;

    bool isShow = false;

    void start() override { isShow = true; }
    // Keeps the hint hidden while a result, reward or loading screen covers the start area.
    void lateUpdate() override;

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    // Bindable forms of the press and the release (tests, scripts).
    void pressStart();
    void releaseStart();
    void showRepeat();

    static void describe(engine::TypeBuilder<startGame>& t);

    // A screen other than the main screen and the run HUD is up (the shop counts).
    static bool covered();

private:
    void showHint(bool show);
    bool m_hintHeldBack = false; // the hint was showing when a screen covered it
    // The hint says HOLD TO RUN, or TAP TO RUN under tap to run.
    void showHowToRun();
    int m_howToRun = -1; // 1: the hint says tap, 0: hold, -1: not yet set
};
