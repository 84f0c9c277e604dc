#include "infoPlayer.h"

#include "engine/core/SingleInstance.h"
#include "game/core/Profile.h"

int infoPlayer::level = 0;
int infoPlayer::cointPlayer = 0;
int infoPlayer::levelUpHP = 0;
int infoPlayer::levelUpHPEnemy = 0;
int infoPlayer::levelMinusHp = 0;
int infoPlayer::levelUpDame = 0;
int infoPlayer::levelUpArmor = 0;
int infoPlayer::saveLevelBonus = 0;
int infoPlayer::indexLevelBonus = 0;
int infoPlayer::indexGiftDaily = 0;
int infoPlayer::hatSelect = 0;
int infoPlayer::skinSelect = 0;
int infoPlayer::gunSelect = 0;
int infoPlayer::indexProcess = 0;
int infoPlayer::processNow = 0;
int infoPlayer::levelUpMoney = 0;
int infoPlayer::key = 0;
int infoPlayer::saveLevelMax = 0;
int infoPlayer::saveLevelLoadMax = 0;
// 0 means sound on, so a fresh store starts with sound.
int infoPlayer::onOffSound = 0;
int infoPlayer::isRate = 0;
int infoPlayer::countItemBuild = 0;
int infoPlayer::countConstructionBuild = 0;
int infoPlayer::indexLevelWhenMax = 0;

void infoPlayer::awake() {
    // A reloaded scene brings a second holder: it removes itself, but its
    // load still runs (it reads back what was written through).
    engine::claimInstance(instance, this);
    load();
}

void infoPlayer::load() { profile::load(ProfileHolder::infoPlayer); }
