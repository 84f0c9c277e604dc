/*
 * Defines the static reference through which onTriggerButton reaches the spike-gun hub.
 */
#include "game/run/obsGunSpikes.h"

engine::Ref<obsGunSpikes> obsGunSpikes::instance;
