#include "game/run/obsDualSwatter.h"

