/*
 * Defines the static reference through which walls subscribe and buttons raise them.
 */
#include "game/run/obsSpikesCouple.h"

engine::Ref<obsSpikesCouple> obsSpikesCouple::instance;
