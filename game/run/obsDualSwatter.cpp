/*
 * Defines the static reference through which onTriggerButton finds the level's swatter.
 */
#include "game/run/obsDualSwatter.h"

engine::Ref<obsDualSwatter> obsDualSwatter::instance;
