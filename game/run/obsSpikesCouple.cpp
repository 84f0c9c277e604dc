#include "game/run/obsSpikesCouple.h"

