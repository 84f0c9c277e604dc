/*
 * Builds the shop's card grid for one category at a time and keeps the card frames and the preview
 * in step with what the player owns and wears. A tab press goes through selectType to
 * loadItemShop, which clears the grid, sorts the category's rows with shopOrder and sets up their
 * cards. updateItemShop then picks each frame from idProductSelect and listProductOpen. Cards
 * report back through shopEvents, whose handlers change those two fields or the preview, and
 * cardsChanged redraws the frames. onDisable destroys the cards, so every activation has to build
 * them again.
 */
#include "game/meta/eventShopManager.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/combat/playerManager.h"
#include "game/core/SoundManager.h"
#include "game/core/infoPlayer.h"
#include "game/meta/ShopEvents.h"
#include "game/meta/eventItemShop.h"
#include "game/meta/menuProductShop.h"
#include "game/run/RunEvents.h"

void eventShopManager::describe(engine::TypeBuilder<eventShopManager>& t) {
    t.field("prbItemShop", &eventShopManager::prbItemShop)
        .field("parentItem", &eventShopManager::parentItem)
        .field("sprBgSelecet", &eventShopManager::sprBgSelecet)
        .field("sprBgOpen", &eventShopManager::sprBgOpen)
        .field("sprBgLock", &eventShopManager::sprBgLock)
        .field("parentDetailHat", &eventShopManager::parentDetailHat)
        .field("skinnedMeshDetailSkin", &eventShopManager::skinnedMeshDetailSkin)
        .field("parentType", &eventShopManager::parentType)
        .field("sprTypeSelect", &eventShopManager::sprTypeSelect)
        .field("sprTypeNotSelect", &eventShopManager::sprTypeNotSelect)
        .field("pageView", &eventShopManager::pageView)
        .field("objPreview", &eventShopManager::objPreview);
    t.op("eventOpenClose", &eventShopManager::eventOpenClose)
        .op("selectType", &eventShopManager::selectType)
        .op("updateItemShop", &eventShopManager::updateItemShop)
        .op("resetItem", &eventShopManager::resetItem)
        .op("showDetailHat", &eventShopManager::showDetailHat)
        .op("showDetailSkin", &eventShopManager::showDetailSkin);
    t.rule([](const eventShopManager& s, engine::RuleReport& r) {
        if (s.prbItemShop.empty()) r.fail("prbItemShop", "names no card template");
    });
}

void eventShopManager::clickSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->playClick();
}

// Registers five listeners with this component as their owner. onDestroy removes the same five by
// that owner, so a listener added here needs its removal there.
void eventShopManager::awake() {
    engine::claimInstance(instance, this);
    engine::listenAsHolder(runEvents::mainScreenCovered, instance, this, [](eventShopManager& shop, bool& covered) {
        if (shop.gameObject().activeInHierarchy()) covered = true;
    });
    // The cards tell; the panel keeps the lists and the preview.
    engine::listenAsHolder(shopEvents::granted, instance, this, [](eventShopManager& shop, typeShop type) {
        if (menuProductShop* catalogue = menuProductShop::instance.get()) shop.listProductOpen = &catalogue->openListOf(type);
    });
    // Records the new selection without redrawing. The frames follow when cardsChanged runs
    // updateItemShop, so a sender has to raise worn before cardsChanged.
    engine::listenAsHolder(shopEvents::worn, instance, this,
                           [](eventShopManager& shop, typeShop, int id) { shop.idProductSelect = id; });
    engine::listenAsHolder(shopEvents::previewed, instance, this, [](eventShopManager& shop, typeShop type, int id) {
        if (type == typeShop::Skin) shop.showDetailSkin(id);
        else if (type == typeShop::Hat) shop.showDetailHat(id);
    });
    engine::listenAsHolder(shopEvents::cardsChanged, instance, this, [](eventShopManager& shop) { shop.updateItemShop(); });
}

void eventShopManager::onDestroy() {
    runEvents::mainScreenCovered.removeOwner(this);
    shopEvents::granted.removeOwner(this);
    shopEvents::worn.removeOwner(this);
    shopEvents::previewed.removeOwner(this);
    shopEvents::cardsChanged.removeOwner(this);
}

void eventShopManager::onEnable() {
    engine::claimInstance(instance, this);
    if (auto* o = objPreview.get()) o->setActive(true);
    // onDisable emptied the grid, so the remembered category must be forgotten too. Otherwise
    // loadItemShop would take skins for already loaded and leave the panel without cards.
    saveType = typeShop::Null;
    loadItemShop(typeShop::Skin);
    // Sets the tab images and positions. Its own call to loadItemShop returns at once, because the
    // skins were loaded on the line before.
    selectType(0);
    showDetailHat(infoPlayer::hatSelect);
    showDetailSkin(infoPlayer::skinSelect);
}

void eventShopManager::onDisable() {
    resetItem();
    if (auto* o = objPreview.get()) o->setActive(false);
}

void eventShopManager::eventOpenClose(bool isOpen) {
    clickSound();
    gameObject().setActive(isOpen);
}

// The type is the tab's position among the children of parentType: 0 for skins, 1 for hats. The
// chosen tab slides to x 0 and the others to x 20. Any other number moves the tabs but leaves the
// grid as it is.
void eventShopManager::selectType(int type) {
    clickSound();
    if (auto* tabs = parentType.get()) {
        engine::Transform& t = tabs->transform();
        for (size_t i = 0; i < t.childCount(); ++i) {
            engine::Transform* tab = t.child(i);
            const bool chosen = static_cast<int>(i) == type;
            engine::Tween::localMoveX(*tab, chosen ? 0.0f : 20.0f, 0.5f);
            if (auto* img = tab->gameObject().getComponent<engine::Image>())
                img->sprite = chosen ? sprTypeSelect : sprTypeNotSelect;
        }
    }
    if (type == 1) loadItemShop(typeShop::Hat);
    else if (type == 0) loadItemShop(typeShop::Skin);
}

void eventShopManager::loadItemShop(typeShop type) {
    // Pressing the tab that is already shown keeps its cards and page instead of rebuilding them.
    if (type == saveType) return;
    saveType = type;
    resetItem();
    menuProductShop* catalogue = menuProductShop::instance.get();
    if (!catalogue) return;
    listDataProduct = catalogue->rowsOf(type);
    // Points at the catalogue's own list rather than a copy, so an item added to that list counts
    // as open at the next updateItemShop without a reload.
    listProductOpen = &catalogue->openListOf(type);
    idProductSelect = type == typeShop::Skin ? infoPlayer::skinSelect
                      : type == typeShop::Hat ? infoPlayer::hatSelect
                                              : infoPlayer::gunSelect;
    typeShopNow = type;
    isLoadItem = true;
    if (pageView) pageView->setPage(0);

    auto* parent = parentItem.get();
    if (!parent) return;
    auto& content = world().system<engine::Content>();
    // The loop walks a sorted copy, so listDataProduct keeps the table's order.
    for (const menuProduct& r : shopOrder(listDataProduct, *listProductOpen, infoPlayer::level, infoPlayer::indexGiftDaily)) {
        engine::GameObject* o = content.instantiate(prbItemShop, &parent->transform());
        eventItemShop* c = o ? o->getComponent<eventItemShop>() : nullptr;
        if (!c) continue;
        // Named by category and id, so scripts and logs can point at a card.
        o->setName(std::string(typeShopName(type)) + std::to_string(r.id));
        c->id = r.id;
        c->priceItem = r.priceItem;
        if (auto* icon = c->iconItem.get()) icon->sprite = r.sprIcon;
        if (auto* txt = c->txtBuyWithCoitn.get()) txt->text = std::to_string(r.priceItem);
        if (auto* txt = c->txtLock.get()) txt->showText("shop.lockLevel", {{"n", std::to_string(r.levelOpenItem)}});
        if (auto* txt = c->txtName.get()) txt->showText(r.nameItem);
        c->typeItem = type;
        auto show = [](engine::Ref<engine::GameObject>& g, bool on) {
            if (auto* p = g.get()) p->setActive(on);
        };
        // The level lock is tested first and wins over the daily and pre-owned cases. With
        // levelOpenItem 5, a player at level 4 sees the lock and a player at level 5 does not. A
        // value of 0 means no level is needed.
        if (r.levelOpenItem != 0 && r.levelOpenItem > infoPlayer::level) {
            show(c->panelLock, true);
            c->updateCountVideo(r.countVideo); // the price under the lock is the real one
        } else if (r.indexDaily != 0) {
            // A calendar item opens once the player's daily index reaches its own: indexDaily 3 is
            // locked at index 2 and open at 3. It has no buy button in either state, since it is
            // not for sale.
            if (infoPlayer::indexGiftDaily < r.indexDaily) {
                show(c->panelLock, true);
                if (auto* txt = c->txtLock.get()) txt->showText("shop.openDaily");
            } else {
                show(c->panelLock, false);
            }
            show(c->buttonBuy, false);
        } else if (r.isPreOwned) {
            show(c->panelLock, false);
            show(c->buttonBuy, false);
        } else {
            show(c->panelLock, false);
            if (auto* b = c->btnBuyWithCoint.get()) b->interactable = true;
            c->updateCountVideo(r.countVideo);
        }
        // Ownership is checked last because it overrides whatever the branches above showed. A hat
        // won before its level is reached, for example, loses its lock and its buy button here.
        if (menuProductShop::contains(*listProductOpen, r.id)) {
            show(c->panelLock, false);
            show(c->buttonBuy, false);
        }
    }
    updateItemShop();
}

// Example with level 3 and daily index 2: an owned row and a gift of day 2 rank 0, rows priced 200
// and 500 rank 1 in that order, rows for levels 5 and 7 rank 2 in that order, and a gift of day 4
// ranks 3.
std::vector<menuProduct> eventShopManager::shopOrder(std::vector<menuProduct> rows, const std::vector<int>& open, int level,
                                                     int dailyIndex) {
    // What the player has, then what they can buy (cheapest first), then
    // what a level unlocks (soonest first), then the calendar's gifts.
    auto rank = [&](const menuProduct& r) {
        if (r.isPreOwned || menuProductShop::contains(open, r.id)) return 0;
        if (r.indexDaily != 0) return dailyIndex >= r.indexDaily ? 0 : 3;
        if (r.levelOpenItem != 0 && r.levelOpenItem > level) return 2;
        return 1;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const menuProduct& a, const menuProduct& b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        // The unlock level decides between two level-locked rows. Equal levels fall through to the
        // price, which also orders the other ranks.
        if (ra == 2 && a.levelOpenItem != b.levelOpenItem) return a.levelOpenItem < b.levelOpenItem;
        return a.priceItem < b.priceItem;
    });
    return rows;
}

bool eventShopManager::isOpen(int id) const {
    return listProductOpen && menuProductShop::contains(*listProductOpen, id);
}

// Works on the cards already in the grid, so it can run after any change without rebuilding them.
// The worn item gets state 3 even though it is owned as well, other owned items get 2, and the
// rest get 1.
void eventShopManager::updateItemShop() {
    auto* parent = parentItem.get();
    if (!parent) return;
    engine::Transform& t = parent->transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject& o = t.child(i)->gameObject();
        // A card marked for destruction may still be a child for the moment and must not be
        // updated.
        if (o.isPendingDestroy()) continue;
        eventItemShop* c = o.getComponent<eventItemShop>();
        if (!c) continue;
        const int state = c->id == idProductSelect ? 3 : isOpen(c->id) ? 2 : 1;
        c->updateItem(state, state == 3 ? sprBgSelecet : state == 2 ? sprBgOpen : sprBgLock);
    }
}

// Takes the last child each time until none is left. Detaching the card is what lowers the count,
// so the loop would not end if destroy alone were called.
void eventShopManager::resetItem() {
    auto* parent = parentItem.get();
    if (!parent) return;
    engine::Transform& t = parent->transform();
    // Taken out of the grid at once: the new category's cards are built in
    // the same frame, before the old ones are gone.
    while (t.childCount() > 0) {
        engine::GameObject& o = t.child(t.childCount() - 1)->gameObject();
        o.setActive(false);
        o.transform().setParent(nullptr, false);
        world().destroy(&o);
    }
}

// A hat's id is its child position under the holder. An id with no matching child, such as -1,
// hides every hat.
void eventShopManager::showDetailHat(int idHat) {
    auto* holder = parentDetailHat.get();
    if (!holder) return;
    engine::Transform& t = holder->transform();
    for (size_t i = 0; i < t.childCount(); ++i) t.child(i)->gameObject().setActive(static_cast<int>(i) == idHat);
}

// The id indexes the player's own skin materials, so the preview wears the same material as the
// player. An id outside the list shows skin 0.
void eventShopManager::showDetailSkin(int idSkin) {
    auto* mesh = skinnedMeshDetailSkin.get();
    playerManager* player = playerManager::instance.get();
    if (!mesh || !player) return;
    if (idSkin < 0 || idSkin >= static_cast<int>(player->materialsSkins.size())) idSkin = 0;
    mesh->wear(player->materialsSkins[static_cast<size_t>(idSkin)]);
}
