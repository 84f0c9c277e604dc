#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/PageView.h"
#include "engine/view/MaterialSwitcher.h"
#include "game/meta/menuProduct.h"
#include "game/meta/typeShop.h"

// The shop panel: two tabs (skins, hats), a paged grid of cards, and a
// preview of what is worn.
class eventShopManager : public engine::Component {
public:
    static inline engine::InstanceSlot<eventShopManager> instance{engine::ClaimStep::EachActivation};

    engine::PrefabName prbItemShop;
    engine::Ref<engine::GameObject> parentItem;
    bool isLoadItem = false;
    engine::SpriteName sprBgSelecet;
    engine::SpriteName sprBgOpen;
    engine::SpriteName sprBgLock;
    engine::Ref<engine::GameObject> parentDetailHat;
    engine::Ref<engine::MaterialSwitcher> skinnedMeshDetailSkin;
    engine::Ref<engine::GameObject> parentType;
    engine::SpriteName sprTypeSelect;
    engine::SpriteName sprTypeNotSelect;
    std::vector<menuProduct> listDataProduct;
    typeShop typeShopNow = typeShop::Null;
    std::vector<int>* listProductOpen = nullptr; // the category's open list in menuProductShop
    int idProductSelect = 0;
    typeShop saveType = typeShop::Null;
    // Not in the card logic: the pages of the grid and the 3D preview stage,
    // shown while the panel is.
    engine::Ref<engine::PageView> pageView;
    engine::Ref<engine::GameObject> objPreview;

    void awake() override;
    void onDestroy() override;
    void onEnable() override;
    void onDisable() override;

    void eventOpenClose(bool isOpen);
    void selectType(int type);
    void loadItemShop(typeShop type);
    void updateItemShop();
    void resetItem();
    void showDetailHat(int idHat);
    void showDetailSkin(int idSkin);

    bool isOpen(int id) const;
    // The cards' order: owned, then buyable by price, then level-locked by
    // level, then the calendar's locked gifts; ties keep the table's order.
    static std::vector<menuProduct> shopOrder(std::vector<menuProduct> rows, const std::vector<int>& open, int level,
                                              int dailyIndex);

    static void describe(engine::TypeBuilder<eventShopManager>& t);

private:
    void clickSound();
};
