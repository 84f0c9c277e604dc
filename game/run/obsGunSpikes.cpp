#include "game/run/obsGunSpikes.h"

