/*
 * Defines the boss counters, which are 0 until load fills them from the store through the profile
 * table.
 */
#include "game/core/infoBoss.h"

#include "game/core/Profile.h"

int infoBoss::levelUpHPBossBazoka = 0;
int infoBoss::levelUpHPBossGatling = 0;
int infoBoss::levelUpHPBossBoom = 0;
int infoBoss::levelUpHPBossWitch = 0;
int infoBoss::levelUpHPBossArcher = 0;

void infoBoss::load() { profile::load(ProfileHolder::infoBoss); }
