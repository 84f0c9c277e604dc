/*
 * Turns a "Player" contact into one action on the machine that type selects. Each machine is found
 * through its own static instance, so the button holds no reference to it, and a level without
 * that machine gets no action.
 */
#include "game/run/onTriggerButton.h"

#include "engine/physics/BoxCollider.h"
#include "game/run/obsDualSwatter.h"
#include "game/run/obsGunSpikes.h"
#include "game/run/obsMobileDoor.h"
#include "game/run/obsSpikesCouple.h"
#include "game/run/obsSpikesDoor.h"

void onTriggerButton::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Switched off before the machine is looked up, so the button is spent even when no machine is
    // there.
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    switch (type) {
    case typeButtonObs::Flap:
        if (obsDualSwatter* s = obsDualSwatter::instance.get())
            if (auto* ani = s->ani.get()) ani->setTrigger("flap");
        break;
    case typeButtonObs::Spikes:
        // One invoke reaches the walls that subscribed in their start; automatic walls are not
        // among them.
        if (obsSpikesCouple* hub = obsSpikesCouple::instance.get()) hub->actionAniSpikes.invoke();
        break;
    case typeButtonObs::Door:
        if (obsSpikesDoor* d = obsSpikesDoor::instance.get()) d->openDoor();
        break;
    case typeButtonObs::MobileDoor:
        if (obsMobileDoor* d = obsMobileDoor::instance.get()) d->closeDoor();
        break;
    case typeButtonObs::GunSpikes:
        if (obsGunSpikes* hub = obsGunSpikes::instance.get()) hub->actionObsGunSpikes.invoke();
        break;
    }
}
