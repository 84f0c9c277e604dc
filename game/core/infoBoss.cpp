#include "infoBoss.h"

#include "engine/store/Prefs.h"

int infoBoss::levelUpHPBossBazoka = 0;
int infoBoss::levelUpHPBossGatling = 0;
int infoBoss::levelUpHPBossBoom = 0;
int infoBoss::levelUpHPBossWitch = 0;
int infoBoss::levelUpHPBossArcher = 0;

void infoBoss::load() {
    using engine::Prefs;
    levelUpHPBossBazoka = Prefs::getInt("levelUpHPBossBazoka");
    levelUpHPBossGatling = Prefs::getInt("levelUpHPBossGatling");
    levelUpHPBossBoom = Prefs::getInt("levelUpHPBossBoom");
    levelUpHPBossWitch = Prefs::getInt("levelUpHPBossWitch");
    levelUpHPBossArcher = Prefs::getInt("levelUpHPBossArcher");
}
