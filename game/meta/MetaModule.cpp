#include "game/meta/MetaModule.h"

#include "game/meta/elementItem.h"
#include "game/meta/eventDaily.h"
#include "game/meta/eventPanelGiftBox.h"
#include "game/meta/eventRate.h"
#include "game/meta/eventItemShop.h"
#include "game/meta/eventShopManager.h"
#include "game/meta/eventSpin.h"
#include "game/meta/eventUpgrade.h"
#include "game/meta/menuProduct.h"
#include "game/meta/menuProductShop.h"
#include "game/meta/pageViewShop.h"
#include "game/meta/panelRate.h"
#include "game/meta/typeShop.h"

void MetaModule::registerComponents(engine::ComponentRegistry& r) {
    r.addEnum("typeShop", kTypeShopNames);
    r.addStruct<menuProduct>("menuProduct");
    r.addStruct<elementItem>("elementItem");
    r.add<menuProductShop>("menuProductShop");
    r.add<eventShopManager>("eventShopManager");
    r.add<eventItemShop>("eventItemShop");
    r.add<pageViewShop>("pageViewShop");
    r.add<eventUpgrade>("eventUpgrade");
    r.add<eventRate>("eventRate");
    r.addStruct<giftDaily>("giftDaily");
    r.addStruct<eventItemDayDaily>("eventItemDayDaily");
    r.add<eventDaily>("eventDaily");
    r.addStruct<dataGiftBox>("dataGiftBox");
    r.add<eventPanelGiftBox>("eventPanelGiftBox");
    r.addStruct<dataSpin>("dataSpin");
    r.add<eventSpin>("eventSpin");
    r.add<panelRate>("panelRate");
}

void MetaModule::resetStatics() {
    pageViewShop::countPage = 0;
    pageViewShop::sizeWith = 0;
    pageViewShop::spacingLeft = 0;
    panelRate::instance = nullptr;
}
