/*
 * Chooses which of the win panel's coroutines to start and runs it on this component; without a
 * win panel nothing starts.
 */
#include "game/meta/panelRate.h"

#include "game/core/infoPlayer.h"
#include "game/ui/eventPanelWin.h"

void panelRate::describe(engine::TypeBuilder<panelRate>& t) { t.op("showGift", &panelRate::showGift); }

void panelRate::showGift() {
    eventPanelWin* win = eventPanelWin::instance.get();
    if (!win) return;
    if (infoPlayer::processNow != 0)
        startCoroutine(win->waitShowBtnNext());
    else
        startCoroutine(win->showPanelGift());
}
