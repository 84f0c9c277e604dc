/*
 * Handles the presses on one shop card and keeps its video progress. Buying with coins and
 * completing the last video both end in grantItem, which records the item with the catalogue,
 * wears it and previews it. Wearing and taking off go through wear, which stores the choice and
 * updates the player if there is one. Other parts of the shop are told through shopEvents, while
 * ownership is asked of the catalogue each time and not kept on the card.
 */
#include "game/meta/eventItemShop.h"

#include "engine/store/Prefs.h"
#include "game/combat/playerManager.h"
#include "game/core/PanelHelpers.h"
#include "game/core/Profile.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/meta/ShopEvents.h"
#include "game/meta/menuProductShop.h"

void eventItemShop::describe(engine::TypeBuilder<eventItemShop>& t) {
    t.field("priceItem", &eventItemShop::priceItem)
        .field("bgItem", &eventItemShop::bgItem)
        .field("iconItem", &eventItemShop::iconItem)
        .field("buttonBuy", &eventItemShop::buttonBuy)
        .field("btnBuyWithCoint", &eventItemShop::btnBuyWithCoint)
        .field("btnBuyWithVideo", &eventItemShop::btnBuyWithVideo)
        .field("btnRemove", &eventItemShop::btnRemove)
        .field("btnUse", &eventItemShop::btnUse)
        .field("panelLock", &eventItemShop::panelLock)
        .field("txtBuyWithCoitn", &eventItemShop::txtBuyWithCoitn)
        .field("txtBuyWithVideo", &eventItemShop::txtBuyWithVideo)
        .field("txtLock", &eventItemShop::txtLock)
        .field("txtName", &eventItemShop::txtName)
        .field("id", &eventItemShop::id)
        .field("saveAllVideo", &eventItemShop::saveAllVideo)
        .field("countVideoNow", &eventItemShop::countVideoNow)
        .field("typeItem", &eventItemShop::typeItem);
    t.op("eventBuyWithCoint", &eventItemShop::eventBuyWithCoint)
        .op("eventBuyWithVideo", &eventItemShop::eventBuyWithVideo)
        .op("eventSelect", &eventItemShop::eventSelect)
        .op("eventRemove", &eventItemShop::eventRemove)
        .op("showDetail", &eventItemShop::showDetail)
        .op("detailRemove", &eventItemShop::detailRemove);
}

namespace {

using panelHelpers::show;

} // namespace

// Skins and hats with the same id keep separate counts. Any type other than Skin uses the hat key.
std::string eventItemShop::videoKey() const {
    return profile::familyKey(typeItem == typeShop::Skin ? storeKey::countVideoSkin : storeKey::countVideoHat, id);
}

bool eventItemShop::isOwned() const {
    menuProductShop* catalogue = menuProductShop::instance.get();
    return catalogue && menuProductShop::contains(catalogue->openListOf(typeItem), id);
}

// An id of 0 is what eventRemove passes to wear nothing. The choice is stored even when no player
// exists. A type that is neither Skin nor Hat stores nothing, but the worn event is still sent.
void eventItemShop::wear(int wornId) {
    if (typeItem == typeShop::Skin) {
        profile::set(infoPlayer::skinSelect, wornId);
        if (playerManager* p = playerManager::instance.get()) p->updateSkins(wornId);
    } else if (typeItem == typeShop::Hat) {
        profile::set(infoPlayer::hatSelect, wornId);
        if (playerManager* p = playerManager::instance.get()) p->updateHat(wornId);
    }
    shopEvents::worn(typeItem, wornId);
}

void eventItemShop::grantItem() {
    // The catalogue learns of the item before it is worn, so listeners to the worn event already
    // find it owned.
    if (menuProductShop* catalogue = menuProductShop::instance.get()) {
        catalogue->grant(typeItem, id);
        shopEvents::granted(typeItem);
    }
    wear(id);
    showDetail();
}

void eventItemShop::eventBuyWithCoint() {
    // Owned already: a second press in the same frame must not charge again.
    if (isOwned()) return;
    // A balance equal to the price is enough: 500 coins buy an item at 500 and leave 0.
    if (infoPlayer::cointPlayer < priceItem) return;
    grantItem();
    show(buttonBuy, false);
    show(btnRemove, true);
    shopEvents::cardsChanged();
    // A purchase is a credit of a negative amount; the balance check above has made sure the price
    // is covered.
    wallet::credit(-priceItem);
}

void eventItemShop::eventBuyWithVideo() {
    // One video at a time: presses while it plays count nothing.
    if (isOwned()) return;
    m_video.ask(*this, &eventItemShop::CompleteMethod);
}

void eventItemShop::CompleteMethod(bool completed, std::string advertiser) {
    // Ownership is tested again because the item may have been bought with coins while the video
    // was playing.
    if (!completed || isOwned()) return;
    countVideoNow += 1;
    // Stored after each video, before the target is tested, so partial progress is kept. With a
    // target of 3 and 2 stored, this video writes 3, the text reads "3 / 3" and the item is
    // granted.
    engine::Prefs::setInt(videoKey(), countVideoNow);
    if (auto* t = txtBuyWithVideo.get()) t->text = std::to_string(countVideoNow) + " / " + std::to_string(saveAllVideo);
    if (countVideoNow >= saveAllVideo) {
        grantItem();
        show(buttonBuy, false);
        show(btnRemove, true);
        shopEvents::cardsChanged();
    }
}

void eventItemShop::updateCountVideo(int allVideo) {
    countVideoNow = engine::Prefs::getInt(videoKey());
    // A count that equals the target hides the buy button and leaves saveAllVideo and the text as
    // they were. Otherwise the target is kept for CompleteMethod to compare with.
    if (allVideo == countVideoNow) {
        show(buttonBuy, false);
        return;
    }
    saveAllVideo = allVideo;
    if (auto* t = txtBuyWithVideo.get()) t->text = std::to_string(countVideoNow) + " / " + std::to_string(allVideo);
}

void eventItemShop::updateItem(int state, const engine::SpriteName& background) {
    if (auto* bg = bgItem.get()) bg->sprite = background;
    // State 1 and unknown values change only the background; the buttons stay as they were. State
    // 3 sets all three objects, so it holds whatever the card showed before.
    switch (state) {
    case 1: break;
    case 2:
        show(btnUse, true);
        show(btnRemove, false);
        break;
    case 3:
        show(buttonBuy, false);
        show(btnRemove, true);
        show(btnUse, false);
        break;
    default: break;
    }
}

void eventItemShop::eventSelect() {
    panelHelpers::click();
    wear(id);
    showDetail();
    // Sent last, once the new worn id is stored, so that cards redrawn in response can read the
    // new choice.
    shopEvents::cardsChanged();
}

void eventItemShop::eventRemove() {
    panelHelpers::click();
    wear(0);
    // Previews id 0, so the preview matches the empty choice just stored.
    detailRemove();
    shopEvents::cardsChanged();
}

void eventItemShop::showDetail() {
    panelHelpers::click();
    shopEvents::previewed(typeItem, id);
}

void eventItemShop::detailRemove() {
    panelHelpers::click();
    shopEvents::previewed(typeItem, 0);
}
