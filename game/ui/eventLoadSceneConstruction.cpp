#include "game/ui/eventLoadSceneConstruction.h"

#include "engine/core/Log.h"
#include "game/core/SoundManager.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/eventLoadingInGame.h"

void eventLoadSceneConstruction::describe(engine::TypeBuilder<eventLoadSceneConstruction>& t) {
    t.op("loadSceneConstruction", &eventLoadSceneConstruction::loadSceneConstruction);
}

void eventLoadSceneConstruction::loadSceneConstruction() {
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceClick, typeAudioClip::audioClipClick);
    if (eventPanelGame* panels = eventPanelGame::instance.get()) panels->showHidePanel(panelType::PanelLoading);
    // The button sits on the main panel, which has just been hidden, so the
    // sequence runs on the loading panel itself.
    if (eventLoadingInGame* loading = eventLoadingInGame::instance.get())
        loading->startCoroutine(loading->runAniLoading(true, false));
    else
        engine::Log::error("eventLoadSceneConstruction: no loading panel (eventLoadingInGame) in the scene");
}
