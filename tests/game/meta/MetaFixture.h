/*
 * Builds a small catalogue, a character that wears its hats and a shop panel in code, on top of
 * the world RunFixture provides. buildCatalogue has to run first, because buildHero and buildShop
 * create one hat object per catalogue row; openShop then switches the panel on, and showHats moves
 * it to the hat tab. The pointers kept here lead into the current world, so after restart they are
 * stale until the builders have run again.
 */
#pragma once
// The shop and the upgrade cards built in code around the real card template.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/RunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/RuleReport.h"
#include "engine/core/Clock.h"
#include "engine/services/LocalAdService.h"
#include "engine/services/Services.h"
#include "game/core/menuUpgrade.h"
#include "game/meta/eventItemShop.h"
#include "game/meta/eventShopManager.h"
#include "game/meta/eventUpgrade.h"
#include "game/meta/menuProductShop.h"

class MetaFixture : public RunFixture {
public:
    menuProductShop* catalogue = nullptr;
    eventShopManager* shop = nullptr;
    engine::GameObject* grid = nullptr;
    engine::GameObject* previewHats = nullptr;
    engine::GameObject* tabs = nullptr;
    playerManager* hero = nullptr;
    engine::GameObject* heroHats = nullptr;

    // Cards come from a prefab named by path, so the content directory has to be set before a shop
    // opens.
    void SetUp() override {
        RunFixture::SetUp();
        w().system<engine::Content>().setContentDir(BR_CONTENT_DIR);
    }

    // A fresh world, store and statics, for one row of a table of cases.
    void restart() {
        // Both calls are virtual: a derived fixture's own TearDown and SetUp run here too, so
        // whatever they build exists again for the next row.
        TearDown();
        // Swapped between the two calls, so that the new world starts on an empty store and no key
        // of the previous row is left over.
        store = engine::KeyValueStore::inMemory();
        SetUp();
    }

    // Icon and name follow from the id: row(4, 50, 1) gives "hatIcon4" and "Hat no. 4", which
    // tests compare against.
    static menuProduct row(int id, int price, int videos, int lock = 0, int daily = 0, bool preOwned = false) {
        menuProduct r;
        r.id = id;
        r.priceItem = price;
        r.countVideo = videos;
        r.levelOpenItem = lock;
        r.indexDaily = daily;
        r.isPreOwned = preOwned;
        r.sprIcon.name = "hatIcon" + std::to_string(id);
        r.nameItem = "Hat no. " + std::to_string(id);
        return r;
    }
    // Hat 0 none, 1 for sale (100 coins or 3 videos), 2 locked to level 5,
    // 3 daily with index 2, 4 for sale (50 coins or 1 video).
    static std::vector<menuProduct> hats() {
        return {row(0, 0, 0, 0, 0, true), row(1, 100, 3), row(2, 200, 2, 5), row(3, 0, 1, 0, 2), row(4, 50, 1)};
    }
    // Skin 0 is owned from the start; 1 and 2 cost 300 and 400 coins, or 2 videos each. The three
    // rows match the three materials in buildHero.
    static std::vector<menuProduct> skins() { return {row(0, 0, 0, 0, 0, true), row(1, 300, 2), row(2, 400, 2)}; }

    void buildCatalogue(std::vector<menuProduct> hatRows = hats(), std::vector<menuProduct> skinRows = skins()) {
        auto* o = inactive("catalogue");
        catalogue = o->addComponent<menuProductShop>();
        catalogue->listDataProductHat = std::move(hatRows);
        catalogue->listDataProductSKin = std::move(skinRows);
        // The owned lists are filled from the store and the rows at this point, so rows must be in
        // place and "HatOpen" keys written before it.
        o->setActive(true);
    }

    // The character: one hat model per catalogue hat, and skin materials.
    void buildHero() {
        auto* o = inactive("hero");
        heroHats = w().createObject("hats", &o->transform());
        // Child i is the model of hat id i; tests pick models by id through this order.
        for (size_t i = 0; i < catalogue->listDataProductHat.size(); ++i)
            w().createObject("hat" + std::to_string(i), &heroHats->transform());
        hero = o->addComponent<playerManager>();
        hero->parentHat = heroHats;
        hero->materialsSkins = {"skin0", "skin1", "skin2"};
        auto* sw = o->addComponent<engine::MaterialSwitcher>();
        hero->skinnedMeshPlayer = sw;
        o->setActive(true);
    }

    // Leaves the panel inactive, so a test can still set fields before openShop.
    void buildShop() {
        auto* o = inactive("shop");
        shop = o->addComponent<eventShopManager>();
        shop->prbItemShop.name = "Prefabs/UI/ItemShop";
        grid = w().createObject("grid", &o->transform());
        shop->parentItem = grid;
        previewHats = w().createObject("previewHats");
        for (size_t i = 0; i < catalogue->listDataProductHat.size(); ++i)
            w().createObject("p" + std::to_string(i), &previewHats->transform());
        shop->parentDetailHat = previewHats;
        tabs = w().createObject("tabs", &o->transform());
        // The order matters: child 0 is the skin tab and child 1 the hat tab, the same numbers
        // selectType takes.
        for (const char* n : {"tabSkin", "tabHat"}) w().createObject(n, &tabs->transform())->addComponent<engine::Image>();
        shop->parentType = tabs;
        shop->sprBgLock.name = "lock";
        shop->sprBgOpen.name = "open";
        shop->sprBgSelecet.name = "worn";
        shop->sprTypeSelect.name = "tabOn";
        shop->sprTypeNotSelect.name = "tabOff";
    }

    void openShop() {
        shop->gameObject().setActive(true);
        frames(1);
    }
    void showHats() {
        shop->selectType(1);
        frames(1);
    }

    std::vector<eventItemShop*> cards() const {
        std::vector<eventItemShop*> out;
        for (size_t i = 0; i < grid->transform().childCount(); ++i)
            if (auto* c = grid->transform().child(i)->gameObject().getComponent<eventItemShop>()) out.push_back(c);
        return out;
    }
    // Null when the shown tab has no card with this id. Hats and skins share ids, so the result
    // depends on the tab.
    eventItemShop* card(int id) const {
        for (auto* c : cards())
            if (c->id == id) return c;
        return nullptr;
    }
    // Looks at the object's own flag, not its parents'; an unset reference counts as not shown.
    static bool shown(const engine::Ref<engine::GameObject>& o) { return o.get() && o->activeSelf(); }

    void adsAnswer(engine::AdOutcome outcome) { w().system<engine::Services>().localAds()->setOutcome(outcome); }
};
