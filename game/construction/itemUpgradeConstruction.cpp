/*
 * Draws one building's card and carries out the purchase made on it. setInfoItem reads the level
 * and built flag from the profile and the prices and pictures from the building's row, and leaves
 * the price of the next step in moneyUpgrade. The two event methods ask canSpend, write the
 * purchase to the profile, redraw the card and then have the manager and the castle refresh what
 * depends on it. They charge the moneyUpgrade of the last redraw, so setInfoItem must have run
 * before a press.
 */
#include "game/construction/itemUpgradeConstruction.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/construction/buildCastle.h"
#include "game/construction/buildManager.h"
#include "game/construction/constructionProfile.h"
#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"

void itemUpgradeConstruction::describe(engine::TypeBuilder<itemUpgradeConstruction>& t) {
    // isBuild, levelConstructionNow and moneyUpgrade are not registered, because setInfoItem
    // derives them from the profile and the building's row.
    t.field("imgConstructionNow", &itemUpgradeConstruction::imgConstructionNow)
        .field("imgConstructionUp", &itemUpgradeConstruction::imgConstructionUp)
        .field("imgProcessBar", &itemUpgradeConstruction::imgProcessBar)
        .field("txtCountBuild", &itemUpgradeConstruction::txtCountBuild)
        .field("txtCountUpgrade", &itemUpgradeConstruction::txtCountUpgrade)
        .field("btnUpgrade", &itemUpgradeConstruction::btnUpgrade)
        .field("btnBuild", &itemUpgradeConstruction::btnBuild)
        .field("titleCompleted", &itemUpgradeConstruction::titleCompleted)
        .field("parentStep", &itemUpgradeConstruction::parentStep)
        .field("typeConstructionItem", &itemUpgradeConstruction::typeConstructionItem)
        .field("maxLevel", &itemUpgradeConstruction::maxLevel)
        .field("sprBtnUpgradeEnoughMoney", &itemUpgradeConstruction::sprBtnUpgradeEnoughMoney)
        .field("sprBtnUpgradeLackOfMoney", &itemUpgradeConstruction::sprBtnUpgradeLackOfMoney)
        .field("sprBtnBuildEnoughMoney", &itemUpgradeConstruction::sprBtnBuildEnoughMoney)
        .field("sprBtnBuildLackOfMoney", &itemUpgradeConstruction::sprBtnBuildLackOfMoney)
        .field("sprIconStep", &itemUpgradeConstruction::sprIconStep)
        .field("iconMuiTen", &itemUpgradeConstruction::iconMuiTen)
        .field("txtName", &itemUpgradeConstruction::txtName);
    t.op("eventUpgrade", &itemUpgradeConstruction::eventUpgrade)
        .op("eventBuildConstruction", &itemUpgradeConstruction::eventBuildConstruction);
}

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->setActive(on);
}

// Button and Image are looked up on the same object, and either may be absent. An unaffordable
// price both disables the button and swaps its picture.
void dressButton(const engine::Ref<engine::GameObject>& o, bool affordable, const engine::SpriteName& enough,
                 const engine::SpriteName& lack) {
    engine::GameObject* g = o.get();
    if (!g) return;
    if (auto* b = g->getComponent<engine::Button>()) b->setInteractable(affordable);
    if (auto* img = g->getComponent<engine::Image>()) img->sprite = affordable ? enough : lack;
}

} // namespace

// Levels count from 0, so with maxLevel 3 a building passes through levels 0, 1 and 2 and is at
// its top at 2. Without a row the card is left as it was, apart from the level and flag just read.
void itemUpgradeConstruction::setInfoItem() {
    levelConstructionNow = constructionProfile::level(typeConstructionItem);
    isBuild = constructionProfile::isBuild(typeConstructionItem);
    buildManager* m = buildManager::instance.get();
    const dataConstruction* d = m ? m->getDataConstruction(typeConstructionItem) : nullptr;
    if (!d) {
        engine::Log::error("itemUpgradeConstruction: no row for " +
                           std::string(typeConstructionName(typeConstructionItem)));
        return;
    }
    if (auto* t = txtName.get()) {
        std::string name(typeConstructionName(typeConstructionItem));
        // std::tolower is undefined for negative values other than EOF, hence the cast through
        // unsigned char.
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The player sees levels counted from 1, so a saved level 0 is shown as 1.
        if (isBuild == 1) t->showText("base.card." + name + "Level", {{"n", std::to_string(levelConstructionNow + 1)}});
        else t->showText("base." + name);
    }
    // The template has steps for the longest table; a shorter one shows only its own.
    if (engine::GameObject* steps = parentStep.get())
        for (size_t i = 0; i < steps->transform().childCount(); ++i)
            steps->transform().child(i)->gameObject().setActive(static_cast<int>(i) < maxLevel);
    const bool built = isBuild == 1;
    setActive(btnBuild, !built);
    setActive(btnUpgrade, built);
    // A level at or past the top (a shorter table than the saved level) shows as completed.
    const bool top = levelConstructionNow + 1 >= maxLevel;
    // atLevel reads the last icon when the saved level is past the end of the list.
    if (auto* img = imgConstructionNow.get())
        img->sprite = constructionProfile::atLevel(d->sprIconConstruction, levelConstructionNow);
    if (!top) {
        if (auto* img = imgConstructionUp.get())
            img->sprite = constructionProfile::atLevel(d->sprIconConstruction, levelConstructionNow + 1);
    } else {
        if (auto* img = imgConstructionUp.get()) img->gameObject().setActive(false);
        setActive(btnUpgrade, false);
        setActive(iconMuiTen, false);
        setActive(titleCompleted, true);
    }
    // With itemUpgrade {5, 10, 20}, an unbuilt building at level 0 is priced 5 and a built one at
    // level 0 is priced 10. At the top no price is looked up and moneyUpgrade keeps its earlier
    // value; canSpend refuses an upgrade there by level instead.
    if (built && !top) {
        moneyUpgrade = constructionProfile::atLevel(d->itemUpgrade, levelConstructionNow + 1);
    } else if (!built) {
        moneyUpgrade = constructionProfile::atLevel(d->itemUpgrade, levelConstructionNow);
        if (auto* img = imgConstructionUp.get()) img->gameObject().setActive(false);
        setActive(iconMuiTen, false);
    }
    const std::string price = std::to_string(moneyUpgrade);
    if (auto* t = txtCountBuild.get()) t->setText(price);
    if (auto* t = txtCountUpgrade.get()) t->setText(price);
    const bool affordable = infoPlayer::countItemBuild >= moneyUpgrade;
    dressButton(btnUpgrade, affordable, sprBtnUpgradeEnoughMoney, sprBtnUpgradeLackOfMoney);
    dressButton(btnBuild, affordable, sprBtnBuildEnoughMoney, sprBtnBuildLackOfMoney);
    // The bar spans the steps between levels: with maxLevel 5, level 2 gives 1/4 * 2 = 0.5. The
    // top takes the fixed 1.0, which also keeps a building with maxLevel 1 from dividing by zero.
    if (auto* bar = imgProcessBar.get())
        bar->setFillAmount(top ? 1.0f : (1.0f / static_cast<float>(d->maxLevel - 1)) * static_cast<float>(levelConstructionNow));
    // A built building at level 2 lights steps 0, 1 and 2. An unbuilt one at level 0 lights none,
    // which is what sets it apart from a built one at level 0.
    if (levelConstructionNow > 0 || built)
        if (engine::GameObject* steps = parentStep.get())
            for (size_t i = 0; i < steps->transform().childCount(); ++i)
                if (static_cast<int>(i) <= levelConstructionNow)
                    if (auto* img = steps->transform().child(i)->gameObject().getComponent<engine::Image>())
                        img->sprite = sprIconStep;
}

// Level and flag are read from the profile again, not from the card's copies. A negative price is
// refused because subtracting it would add items. For an upgrade with maxLevel 3, level 1 passes
// (2 < 3) and level 2 does not (3 < 3).
bool itemUpgradeConstruction::canSpend(bool upgrade) const {
    if (m_spent) return false;
    if (infoPlayer::countItemBuild < moneyUpgrade || moneyUpgrade < 0) return false;
    const int level = constructionProfile::level(typeConstructionItem);
    const bool built = constructionProfile::isBuild(typeConstructionItem) == 1;
    return upgrade ? built && level + 1 < maxLevel : !built;
}

// The click sounds even when the purchase is refused. Without a manager the purchase still goes
// through and only the manager's updates are left out.
void itemUpgradeConstruction::eventUpgrade() {
    buildManager* m = buildManager::instance.get();
    if (m) m->runSound("click");
    if (!canSpend(true)) return;
    // Nothing in this class sets the flag back, so a card makes one purchase in its life, whether
    // a build or an upgrade.
    m_spent = true;
    constructionProfile::setLevel(typeConstructionItem, constructionProfile::level(typeConstructionItem) + 1);
    // Must come before setInfoItem, which replaces moneyUpgrade with the price of the step after
    // this one. Going from level 0 to 1 with {5, 10, 20} takes 10; after the redraw moneyUpgrade
    // is 20.
    profile::add(infoPlayer::countItemBuild, -moneyUpgrade);
    if (m) m->updateItemBuild();
    setInfoItem();
    if (m) {
        m->moveCamera(typeConstructionItem);
        m->updateIconNoti();
        m->eventOpenClosePanelUpgrade(false);
        m->updateCoinPlus();
    }
    // The castle is updated last, once the new level is in the profile.
    if (buildCastle* c = buildCastle::instance.get()) c->updateTimeCoin();
}

// Building sets only the flag and leaves the saved level alone, so a fresh building starts at
// level 0. It also raises countConstructionBuild, which an upgrade does not.
void itemUpgradeConstruction::eventBuildConstruction() {
    buildManager* m = buildManager::instance.get();
    if (m) m->runSound("click");
    if (!canSpend(false)) return;
    m_spent = true;
    // The build price has to be taken before setInfoItem runs: with the flag set, the redraw puts
    // the first upgrade's price into moneyUpgrade.
    profile::add(infoPlayer::countItemBuild, -moneyUpgrade);
    profile::add(infoPlayer::countConstructionBuild, 1);
    constructionProfile::setBuilt(typeConstructionItem);
    setInfoItem();
    if (m) {
        m->moveCamera(typeConstructionItem);
        m->updateIconNoti();
        m->updateItemBuild();
        m->eventOpenClosePanelUpgrade(false);
        m->updateCoinPlus();
    }
    if (buildCastle* c = buildCastle::instance.get()) c->updateTimeCoin();
}
