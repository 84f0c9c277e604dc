#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/construction/typeConstruction.h"

// One card of the upgrade pop-up: the building's icon now and at the next
// level, the level steps, a progress bar, the build-item price and a build
// button (not built yet), an upgrade button (built) or the completed title.
class itemUpgradeConstruction : public engine::Component {
public:
    engine::Ref<engine::Image> imgConstructionNow;
    engine::Ref<engine::Image> imgConstructionUp;
    engine::Ref<engine::Image> imgProcessBar;
    engine::Ref<engine::Text> txtCountBuild;
    engine::Ref<engine::Text> txtCountUpgrade;
    engine::Ref<engine::GameObject> btnUpgrade;
    engine::Ref<engine::GameObject> btnBuild;
    engine::Ref<engine::GameObject> titleCompleted;
    engine::Ref<engine::GameObject> parentStep;
    typeConstruction typeConstructionItem = typeConstruction::Castle;
    int maxLevel = 1;
    int isBuild = 0;
    int levelConstructionNow = 0;
    engine::SpriteName sprBtnUpgradeEnoughMoney;
    engine::SpriteName sprBtnUpgradeLackOfMoney;
    engine::SpriteName sprBtnBuildEnoughMoney;
    engine::SpriteName sprBtnBuildLackOfMoney;
    engine::SpriteName sprIconStep;
    engine::Ref<engine::GameObject> iconMuiTen;
    int moneyUpgrade = 0;
    engine::Ref<engine::Text> txtName; // the building's name

    void setInfoItem();
    void eventUpgrade();
    void eventBuildConstruction();

    static void describe(engine::TypeBuilder<itemUpgradeConstruction>& t);

private:
    // What every purchase checks before it spends: enough build items, a
    // level to go to, and no earlier purchase on this card (two presses in
    // one frame spend once; the card is rebuilt at the next opening).
    bool canSpend(bool upgrade) const;
    void afterPurchase(bool upgrade);
    bool m_spent = false;
};
