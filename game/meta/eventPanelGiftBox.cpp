/*
 * Runs the gift box panel, where a completed video opens the box for one weighted random prize,
 * either coins or a hat. onEnable puts the panel back to its closed look, eventClickGetIt asks for
 * the video, and CompleteMethod pays through eventGetIt and then starts the opening animation.
 * m_opened is the guard they share: it is set before the prize is paid and cleared only when the
 * panel is enabled again, so each showing pays at most once.
 */
#include "game/meta/eventPanelGiftBox.h"

#include <algorithm>

#include "game/core/Accessibility.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/combat/playerManager.h"
#include "game/core/Profile.h"
#include "game/core/PanelHelpers.h"
#include "game/core/SoundManager.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/meta/hatDraw.h"
#include "game/meta/menuProductShop.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/ui/ResultRouting.h"
#include "game/ui/eventAniCoint.h"

// Picks a row by running total. With ratios 50, 30, 20, an r of 49 gives row 0, 50 gives row 1
// because 50 is below 80, and 80 gives row 2. If r is not below the full total, row 0 is returned:
// ratios 30 and 20 with r at 75 end there. sum receives the total at which the search stopped.
int drawGiftRow(const std::vector<dataGiftBox>& rows, int r, int* sum) {
    int running = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        running += rows[i].ratio;
        if (r < running) {
            if (sum) *sum = running;
            return static_cast<int>(i);
        }
    }
    if (sum) *sum = running;
    return 0;
}

void eventPanelGiftBox::describe(engine::TypeBuilder<eventPanelGiftBox>& t) {
    t.field("listDataGiftBox", &eventPanelGiftBox::listDataGiftBox)
        .field("sum", &eventPanelGiftBox::sum)
        .field("imgIconGift", &eventPanelGiftBox::imgIconGift)
        .field("txtGift", &eventPanelGiftBox::txtGift)
        .field("box", &eventPanelGiftBox::box)
        .field("sprCoint", &eventPanelGiftBox::sprCoint)
        .field("listIdHatRandom", &eventPanelGiftBox::listIdHatRandom)
        .field("btnGetIt", &eventPanelGiftBox::btnGetIt)
        .field("titleHatReward", &eventPanelGiftBox::titleHatReward)
        .field("txtHatReward", &eventPanelGiftBox::txtHatReward)
        .field("txtNext", &eventPanelGiftBox::txtNext);
    t.op("eventClickGetIt", &eventPanelGiftBox::eventClickGetIt).op("eventNext", &eventPanelGiftBox::eventNext);
    t.rule([](const eventPanelGiftBox& g, engine::RuleReport& r) {
        if (g.listDataGiftBox.empty()) r.fail("listDataGiftBox", "needs at least one prize row");
        // A negative ratio would lower the running total, and the rows after it would lose part of
        // their share. A ratio of 0 is allowed and adds no share.
        for (size_t i = 0; i < g.listDataGiftBox.size(); ++i)
            if (g.listDataGiftBox[i].ratio < 0)
                r.fail("listDataGiftBox/" + std::to_string(i) + "/ratio", "must not be negative");
    });
}

namespace {
using panelHelpers::click;
// Text ids for txtNext: onEnable shows the first, and a completed video switches to the second.
constexpr const char* kNextShut = "giftBox.noThanks";
constexpr const char* kNextOpened = "giftBox.next";
} // namespace

void eventPanelGiftBox::onEnable() {
    m_opened = false;
    m_video.forget();
    if (auto* t = txtGift.get()) t->text.clear();
    if (auto* img = imgIconGift.get()) {
        img->sprite = {};
        // The icon starts at half size so that CompleteMethod can grow it to full size.
        img->transform().setLocalScale(engine::Vec3(0.5f));
    }
    if (auto* b = box.get()) {
        // Opening shrinks the box to 0.2 and then switches it off, so both its active flag and its
        // scale have to be restored.
        b->setActive(true);
        b->transform().setLocalScale(engine::Vec3(1.0f));
    }
    if (auto* b = btnGetIt.get()) b->setActive(true);
    hideHatCaption(titleHatReward.get(), txtHatReward.get());
    if (auto* t = txtNext.get()) t->showText(kNextShut);
}

void eventPanelGiftBox::eventClickGetIt() {
    click();
    if (m_opened) return;
    m_video.ask(*this, &eventPanelGiftBox::CompleteMethod);
}

void eventPanelGiftBox::CompleteMethod(bool completed, std::string advertiser) {
    if (!completed || m_opened) return;
    // Set before paying, so another completed answer finds the box opened and pays nothing.
    m_opened = true;
    // The prize fills in the icon and text first, so the icon already has its picture when it
    // starts to grow.
    eventGetIt();
    if (auto* img = imgIconGift.get())
        engine::Tween::scaleTo(img->transform(), 1.0f, accessibility::tweenSeconds(1.0f)).setEase(engine::Ease::OutBack);
    if (auto* b = box.get()) {
        // The callback runs half a second later, when the objects may be gone. It therefore holds
        // Refs and tests each one again instead of keeping raw pointers.
        engine::Ref<engine::GameObject> lid = b;
        engine::Ref<engine::Image> icon = imgIconGift;
        engine::Tween::scaleTo(b->transform(), 0.2f, 0.5f).onComplete([lid, icon] {
            if (auto* o = lid.get()) o->setActive(false);
            if (auto* i = icon.get())
                if (eventAniCoint* fly = eventAniCoint::instance.get()) fly->runAniCoint(i->transform().position());
        });
    }
    if (auto* b = btnGetIt.get()) b->setActive(false);
    if (auto* t = txtNext.get()) t->showText(kNextOpened);
}

// Draws r from 0 up to 100, so ratios that add up to 100 read as percentages. The sum field keeps
// the total where the draw stopped.
int eventPanelGiftBox::resultLucky() { return drawGiftRow(listDataGiftBox, world().random().range(0, 100), &sum); }

void eventPanelGiftBox::payCoins(int coins) {
    if (auto* t = txtGift.get()) t->text = "+" + std::to_string(coins);
    if (auto* img = imgIconGift.get()) img->sprite = sprCoint;
    wallet::credit(coins);
}

void eventPanelGiftBox::eventGetIt() {
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipOpenGiftBox);
    if (listDataGiftBox.empty()) return;
    const int i = resultLucky();
    const dataGiftBox& row = listDataGiftBox[static_cast<size_t>(i)];
    // A row with coint of 1 or more pays coins; 0 or less marks a hat row.
    if (row.coint >= 1) {
        payCoins(row.coint);
        return;
    }
    menuProductShop* shop = menuProductShop::instance.get();
    std::optional<int> id;
    if (shop) id = indexhatRandom(world().random(), shop->listDataProductHat, shop->listHatOpen, infoPlayer::level,
                                  &listIdHatRandom);
    // A missing shop also ends here, since id is then never filled. Rows paying 100, 0 and 250
    // give 250 as the substitute.
    if (!id) {
        // Every hat it could give is owned: the best coin prize instead.
        int best = 0;
        for (const dataGiftBox& r : listDataGiftBox) best = std::max(best, r.coint);
        payCoins(best);
        return;
    }
    // The hat id is also its index in listDataProductHat. shop is not null here, because id can
    // only be set when it exists.
    showHatPrize(shop->listDataProductHat[static_cast<size_t>(*id)], imgIconGift.get(), txtGift.get(),
                 titleHatReward.get(), txtHatReward.get());
    shop->grant(typeShop::Hat, *id);
    // The hat is put on as well as granted: the choice is stored first, then shown on the player
    // if there is one.
    profile::set(infoPlayer::hatSelect, *id);
    if (playerManager* p = playerManager::instance.get()) p->updateHat(*id);
}

void eventPanelGiftBox::eventNext() {
    click();
    routeOnward(world(), routeFrom::GiftBox);
}
