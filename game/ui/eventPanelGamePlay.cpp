/*
 * Runs the display shown during a run: level number, progress bar and keys. onEnable fixes the two
 * ends of the way and the distance between them, and update measures what is left against that
 * distance each frame until the battle begins. The keys are redrawn on enable and on each keyTaken
 * event.
 */
#include "game/ui/eventPanelGamePlay.h"

#include <cmath>
#include <string>

#include "engine/core/SingleInstance.h"
#include "game/core/infoPlayer.h"
#include "game/run/GameManager.h"
#include "game/run/RunEvents.h"
#include "game/run/cameraController.h"
#include "game/run/eventHomVang.h"
#include "game/siege/castleManager.h"

void eventPanelGamePlay::awake() {
    engine::claimInstance(instance, this);
    engine::listenAsHolder(runEvents::keyTaken, instance, this, [](eventPanelGamePlay& hud) { hud.updatekey(); });
}

// Takes off the keyTaken listener that awake registered with this component as owner.
void eventPanelGamePlay::onDestroy() { runEvents::keyTaken.removeOwner(this); }

void eventPanelGamePlay::describe(engine::TypeBuilder<eventPanelGamePlay>& t) {
    t.field("imgProcessLevel", &eventPanelGamePlay::imgProcessLevel)
        .field("txtLevel", &eventPanelGamePlay::txtLevel)
        .field("parentKey", &eventPanelGamePlay::parentKey)
        .field("sprKeyOpen", &eventPanelGamePlay::sprKeyOpen)
        .field("sprKeyLock", &eventPanelGamePlay::sprKeyLock);
    t.op("updatekey", &eventPanelGamePlay::updatekey);
}

// Showing this panel has effects beyond the display: it marks the run as started and makes the
// camera follow. onDisable undoes only the camera's part.
void eventPanelGamePlay::onEnable() {
    if (cameraController* cam = cameraController::instance.get()) cam->isFollow = true;
    GameManager* run = GameManager::instancerManager.get();
    if (run) run->isStartGame = true;
    // The level is counted from 0 and shown from 1, so level 0 reads as 1.
    if (auto* t = txtLevel.get()) t->showText("hud.level", {{"n", std::to_string(infoPlayer::level + 1)}});

    posStart = run ? run->parentAllPlayer : engine::Ref<engine::GameObject>();
    // A castle goes before a chest as the end of the way. With neither, posEnd is null and
    // processLevel leaves the bar alone.
    if (castleManager* castle = castleManager::instance.get())
        posEnd = castle->posStartBattle;
    else if (eventHomVang* chest = eventHomVang::instance.get())
        posEnd = chest->posStartBattle;
    else
        posEnd = nullptr;

    auto* a = posStart.get();
    auto* b = posEnd.get();
    // Rounded down to whole units, so a start less than one unit from the end counts as 0, as do
    // missing ends.
    distance = a && b ? std::floor(glm::distance(a->transform().position(), b->transform().position())) : 0.0f;
    updatekey();
}

void eventPanelGamePlay::onDisable() {
    if (cameraController* cam = cameraController::instance.get()) cam->isFollow = false;
}

void eventPanelGamePlay::update() {
    GameManager* run = GameManager::instancerManager.get();
    if (!run) return;
    if (run->isBattle) {
        // In battle the bar is full, whatever distance is left to the end point.
        if (auto* bar = imgProcessLevel.get()) bar->setFillAmount(1.0f);
        return;
    }
    processLevel();
}

void eventPanelGamePlay::processLevel() {
    auto* bar = imgProcessLevel.get();
    auto* a = posStart.get();
    auto* b = posEnd.get();
    if (!bar || !a || !b) return;
    // Starting at the end point (or past it) leaves nothing to fill: show it full.
    if (distance <= 0) {
        bar->setFillAmount(1.0f);
        return;
    }
    const float now = std::floor(glm::distance(a->transform().position(), b->transform().position()));
    // With 120 at the start and 30 left the bar shows 0.75. The divisor is at least 1 here, since
    // distance is a whole number and 0 has returned above.
    bar->setFillAmount(1.0f - now / distance);
}

void eventPanelGamePlay::updatekey() {
    auto* parent = parentKey.get();
    if (!parent) return;
    // Children are filled in order: with 2 keys the children 0 and 1 get the open sprite and the
    // rest the locked one. A count above the number of children opens them all.
    for (size_t i = 0; i < parent->transform().childCount(); ++i)
        if (auto* img = parent->transform().child(i)->gameObject().getComponent<engine::Image>())
            img->sprite = static_cast<int>(i) < infoPlayer::key ? sprKeyOpen : sprKeyLock;
}
