/*
 * Prices the upgrade cards, sells one level per press for coins or for a watched video, and sets
 * the main panel's badges. updatePrice stores a price and an affordable flag for each kind it
 * finds in the list, and both the card's buttons and upgrade go by that flag. A coin purchase runs
 * raiseLevel, updateCoint and celebrate in that order; a video purchase ends in CompleteMethod,
 * which raises the level without charging. Both paths refresh the cards through updatePrice, since
 * a new level changes the price.
 */
#include "game/meta/eventUpgrade.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/store/Prefs.h"
#include "game/combat/playerManager.h"
#include "game/construction/dataPriceUpgrade.h"
#include "game/core/SoundManager.h"
#include "game/core/Profile.h"
#include "game/core/DailyDates.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/run/eventPanelGame.h"

void eventUpgrade::describe(engine::TypeBuilder<eventUpgrade>& t) {
    t.field("listElementItem", &eventUpgrade::listElementItem)
        .field("sprBgbtnCoint", &eventUpgrade::sprBgbtnCoint)
        .field("sprBgBtnVideo", &eventUpgrade::sprBgBtnVideo)
        .field("levelUpDame", &eventUpgrade::levelUpDame)
        .field("levelUpMoney", &eventUpgrade::levelUpMoney)
        .field("levelUpArmor", &eventUpgrade::levelUpArmor)
        .field("iconNotiDaily", &eventUpgrade::iconNotiDaily)
        .field("iconNotiSpin", &eventUpgrade::iconNotiSpin)
        .field("iconNotiConstruction", &eventUpgrade::iconNotiConstruction);
    t.op("upgradeDame", &eventUpgrade::upgradeDame)
        .op("upgradeArmor", &eventUpgrade::upgradeArmor)
        .op("upgradeMonney", &eventUpgrade::upgradeMonney)
        .op("updatePrice", &eventUpgrade::updatePrice);
}

namespace {

// Returns a reference to the live level, so raiseLevel can change it in place; a kind other than
// Armor or Monney gets the damage level.
int& levelOf(productUpgrade type) {
    switch (type) {
    case productUpgrade::Armor: return infoPlayer::levelUpArmor;
    case productUpgrade::Monney: return infoPlayer::levelUpMoney;
    default: return infoPlayer::levelUpDame;
    }
}

// The price of reaching `level`: with priceBase 50, ratio 200 and level 3 it is 50 * 2 * 3 = 300.
// It is 0 when the table or the kind's row is missing.
int priceFor(productUpgrade type, int level) {
    menuUpgrade* table = menuUpgrade::instance.get();
    const priceRatio* row = table ? table->getByType(type) : nullptr;
    return row ? row->priceBase * (row->ratio / 100) * level : 0;
}

void runSound(typeAudioSource source, typeAudioClip clip) {
    if (SoundManager* s = SoundManager::instance.get()) s->runSound(source, clip);
}

} // namespace

void eventUpgrade::onEnable() {
    engine::claimInstance(instance, this);
    updatePrice();
    updateBadges();
}

std::string eventUpgrade::todayText() const { return world().clock().now().format("yyyy:MM:dd"); }

// The date text is compared on each update, but the badges are set again only when it differs;
// updateBadges stores the new date first, so one change causes one refresh.
void eventUpgrade::update() {
    if (todayText() != m_badgeDate) updateBadges();
}

void eventUpgrade::updateBadges() {
    m_badgeDate = todayText();
    // The construction badge: build items reach the cheapest building step.
    if (auto* prices = dataPriceUpgrade::instance.get()) prices->updateIconNoti();
    // The calendar's own rule: a clock set back, or a return to the date last paid, shows no badge.
    if (auto* o = iconNotiDaily.get())
        o->setActive(dailyClaimable(world().clock().now()));
    if (auto* o = iconNotiSpin.get()) o->setActive(engine::Prefs::getInt(storeKey::isSpinReward) == 0);
}

void eventUpgrade::updatePrice() {
    for (elementItem& card : listElementItem) {
        int* next = nullptr;
        bool* affordable = nullptr;
        switch (card.itemType) {
        case productUpgrade::Dame: next = &cointUpgradeDameNew; affordable = &isUpCointDame; break;
        case productUpgrade::Armor: next = &cointUpgradeArmorNew; affordable = &isUpCointArmor; break;
        case productUpgrade::Monney: next = &cointUpgradeMonneyNew; affordable = &isUpCointMonney; break;
        default: continue;
        }
        // The card offers the next level, so the price and the shown number both use level + 1: at
        // level 4 it shows 5 and the price of 5.
        const int level = levelOf(card.itemType);
        const int price = priceFor(card.itemType, level + 1);
        *next = price;
        *affordable = infoPlayer::cointPlayer >= price;
        if (auto* bg = card.bgBtnUp.get()) bg->sprite = *affordable ? sprBgbtnCoint : sprBgBtnVideo;
        if (auto* o = card.btnUpCoint.get()) o->setActive(*affordable);
        if (auto* o = card.btnUpVideo.get()) o->setActive(!*affordable);
        if (auto* o = card.titleItem.get()) o->setActive(true);
        if (auto* t = card.txtCointItem.get()) t->text = std::to_string(price);
        if (auto* t = card.txtLevel.get()) t->showText("main.upgradeLevel", {{"n", std::to_string(level + 1)}});
    }
}

void eventUpgrade::raiseLevel(productUpgrade type) {
    int& level = levelOf(type);
    profile::add(level, 1);
    if (type != productUpgrade::Monney) infoPlayer::levelUpHP += 1;
}

void eventUpgrade::celebrate(productUpgrade type) {
    engine::ParticleEmitter* fx = type == productUpgrade::Dame    ? levelUpDame.get()
                                  : type == productUpgrade::Armor ? levelUpArmor.get()
                                                                  : levelUpMoney.get();
    if (fx) fx->play();
    runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipUpGrate);
}

void eventUpgrade::upgrade(productUpgrade type) {
    runSound(typeAudioSource::audioSourceClick, typeAudioClip::audioClipClick);
    if (type == productUpgrade::Dame)
        if (playerManager* p = playerManager::instance.get()) p->aniUpgrate();
    // The flag from the last updatePrice decides, so a press does what the card's visible button
    // offered.
    const bool affordable = type == productUpgrade::Dame    ? isUpCointDame
                            : type == productUpgrade::Armor ? isUpCointArmor
                                                            : isUpCointMonney;
    if (affordable) {
        // The level must go up before updateCoint, which charges for the level it then finds:
        // going from 4 to 5 takes the price of 5 that the card showed.
        raiseLevel(type);
        updateCoint(type);
        celebrate(type);
        return;
    }
    // One video at a time: presses while it plays ask for nothing more.
    if (m_video.waiting()) return;
    // The callback does not say which card was pressed, so the kind is kept here; setting it after
    // the waiting check stops a second press from redirecting the running video's reward.
    videoOfProduct = type;
    m_video.ask(*this, &eventUpgrade::CompleteMethod);
}

void eventUpgrade::updateCoint(productUpgrade type) {
    int* charged = type == productUpgrade::Dame    ? &cointUpgradeDame
                   : type == productUpgrade::Armor ? &cointUpgradeArmor
                   : type == productUpgrade::Monney ? &cointUpgradeMonney
                                                    : nullptr;
    if (charged) {
        *charged = priceFor(type, levelOf(type));
        // A negative credit takes the coins; updatePrice must follow, because the balance has
        // changed as well as the level.
        wallet::credit(-*charged);
    }
    updatePrice();
}

void eventUpgrade::CompleteMethod(bool completed, std::string advertiser) {
    // An unfinished video leaves the level and the cards as they were.
    if (!completed) return;
    raiseLevel(videoOfProduct);
    updatePrice();
    celebrate(videoOfProduct);
}
