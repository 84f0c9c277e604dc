/*
 * Runs a visit to the key chests: keys open chests that pay coins or a hat, and a watched video
 * starts one more round. onEnable resets the visit and takes the key count. A tap goes from a
 * chest's eventOpen through the shared panel instance to openGiftBox, which pays the prize and
 * takes one key. updateKey then redraws the keys and, at zero, brings up the button group.
 * isOpenSecond divides the two rounds: once CompleteMethod sets it, no further video is asked for
 * and openings are counted towards the hat chest. listIdSet spans both rounds, so they share the
 * coin rows already paid.
 */
#include "game/meta/eventGiftKey.h"

#include <algorithm>

#include "game/core/Accessibility.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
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

namespace {

constexpr float kLightTurnDegreesPerSecond = 40.0f;

using panelHelpers::show;

using panelHelpers::click;

} // namespace

int drawCoinRow(const std::vector<dataGiftKey>& rows, const std::vector<int>& drawn, engine::Random& random) {
    // The last row stands for the hat, so four rows give coin rows 0 to 2. An empty list gives -1
    // here and leaves through the next check.
    const int coinRows = static_cast<int>(rows.size()) - 1;
    if (coinRows < 1) return -1;
    std::vector<int> left;
    for (int i = 0; i < coinRows; ++i)
        if (std::find(drawn.begin(), drawn.end(), i) == drawn.end()) left.push_back(i);
    // The random number is a position in left, not a row: with coin rows 0 to 3 and rows 0 and 2
    // drawn, left is {1, 3} and position 1 means row 3.
    if (!left.empty()) return left[static_cast<size_t>(random.range(0, static_cast<int>(left.size())))];
    // Every coin row was given this visit: the smallest one again, rather than draw for ever.
    int smallest = 0;
    // The strict comparison keeps the earlier row on a tie: coins 20, 10, 10 give row 1.
    for (int i = 1; i < coinRows; ++i)
        if (rows[static_cast<size_t>(i)].coint < rows[static_cast<size_t>(smallest)].coint) smallest = i;
    return smallest;
}

void itemBoxGiftKey::describe(engine::TypeBuilder<itemBoxGiftKey>& t) {
    t.field("iconGift", &itemBoxGiftKey::iconGift)
        .field("bgBox", &itemBoxGiftKey::bgBox)
        .field("txtCOint", &itemBoxGiftKey::txtCOint);
    t.op("eventOpen", &itemBoxGiftKey::eventOpen).op("eventReset", &itemBoxGiftKey::eventReset);
}

void itemBoxGiftKey::eventOpen() {
    // The place among the siblings is the index that box() looks up, so reordering the children of
    // parentBox renumbers the chests. Without a panel instance the tap does nothing.
    if (eventGiftKey* panel = eventGiftKey::instance.get())
        panel->openGiftBox(gameObject().transform().siblingIndex());
}

void itemBoxGiftKey::eventReset() {
    // isOpen reads the lid's active flag, so showing the lid is also what makes the chest openable
    // again.
    show(bgBox, true);
    if (auto* t = txtCOint.get()) t->text.clear();
    // The prize shows once the chest is open.
    if (auto* img = iconGift.get()) img->setEnabled(false);
}

void eventGiftKey::describe(engine::TypeBuilder<eventGiftKey>& t) {
    t.field("listDataGiftKey", &eventGiftKey::listDataGiftKey)
        .field("parentBox", &eventGiftKey::parentBox)
        .field("parentKey", &eventGiftKey::parentKey)
        .field("sprCoint", &eventGiftKey::sprCoint)
        .field("listIdSet", &eventGiftKey::listIdSet)
        .field("listIdHatRandom", &eventGiftKey::listIdHatRandom)
        .field("isOpenSecond", &eventGiftKey::isOpenSecond)
        .field("indexOpenGiftSecond", &eventGiftKey::indexOpenGiftSecond)
        .field("countKey", &eventGiftKey::countKey)
        .field("indexRandomIndexGiftHat", &eventGiftKey::indexRandomIndexGiftHat)
        .field("indexRdHat", &eventGiftKey::indexRdHat)
        .field("parentButton", &eventGiftKey::parentButton)
        .field("lightGift", &eventGiftKey::lightGift)
        .field("titleHatReward", &eventGiftKey::titleHatReward)
        .field("txtHatReward", &eventGiftKey::txtHatReward);
    t.op("openGiftBox", &eventGiftKey::openGiftBox)
        .op("getKeyVideo", &eventGiftKey::getKeyVideo)
        .op("eventNext", &eventGiftKey::eventNext);
    t.rule([](const eventGiftKey& g, engine::RuleReport& r) {
        if (g.listDataGiftKey.size() < 2) {
            r.fail("listDataGiftKey", "needs coin rows and a last row for the hat");
            return;
        }
        // The bound leaves out the last row, because drawCoinRow never pays its coint and it may
        // stay 0.
        for (size_t i = 0; i + 1 < g.listDataGiftKey.size(); ++i)
            if (g.listDataGiftKey[i].coint < 1)
                r.fail("listDataGiftKey/" + std::to_string(i) + "/coint", "a coin row pays at least 1 coin");
    });
}

void eventGiftKey::start() { engine::claimInstance(instance, this); }

int eventGiftKey::allKey() const {
    // Without a level loader the visit has 0 keys, and updateKey shows the buttons at once.
    eventLoadLevel* loader = eventLoadLevel::instance.get();
    return loader ? loader->allKey : 0;
}

// Gives null for a missing parent, an index outside the children or a child without the chest
// component; openGiftBox then stops before a key is spent.
itemBoxGiftKey* eventGiftKey::box(int index) const {
    engine::GameObject* boxes = parentBox.get();
    if (!boxes || index < 0 || index >= static_cast<int>(boxes->transform().childCount())) return nullptr;
    return boxes->transform().child(static_cast<size_t>(index))->gameObject().getComponent<itemBoxGiftKey>();
}

void eventGiftKey::onEnable() {
    resetGif();
    listIdSet.clear();
    isOpenSecond = false;
    indexOpenGiftSecond = 0;
    countKey = allKey();
    m_video.forget();
    if (auto* buttons = parentButton.get()) {
        // Hidden before updateKey runs, because updateKey shows the group itself when the count is
        // 0. In the other order a visit without keys would end up with no buttons.
        buttons->setActive(false);
        // updateKey switches child 1 off at the end of a second round, so a new visit has to
        // switch it back on.
        if (buttons->transform().childCount() > 1) buttons->transform().child(1)->gameObject().setActive(true);
    }
    updateKey();
    // Entering uses the keys up, opened or not.
    profile::set(infoPlayer::key, 0);
    show(lightGift, false);
    hideHatCaption(titleHatReward.get(), txtHatReward.get());
}

void eventGiftKey::update() {
    // The light behind the last opened chest turns slowly.
    if (auto* l = lightGift.get(); l && l->activeInHierarchy()) {
        engine::Vec3 e = l->transform().localEulerAngles();
        // Scaled by the frame time, so the speed does not depend on the frame rate: 40 degrees a
        // second is a full turn in 9 seconds.
        e.z -= kLightTurnDegreesPerSecond * world().deltaTime();
        l->transform().setLocalEulerAngles(e);
    }
}

void eventGiftKey::resetGif() {
    engine::GameObject* boxes = parentBox.get();
    if (!boxes) return;
    for (size_t i = 0; i < boxes->transform().childCount(); ++i)
        if (auto* item = boxes->transform().child(i)->gameObject().getComponent<itemBoxGiftKey>()) item->eventReset();
}

void eventGiftKey::updateKey() {
    if (engine::GameObject* keys = parentKey.get())
        for (size_t i = 0; i < keys->transform().childCount(); ++i)
            keys->transform().child(i)->gameObject().setActive(static_cast<int>(i) < countKey);
    // Without a key the closed chests cannot be pressed (and look it).
    if (engine::GameObject* boxes = parentBox.get())
        for (size_t i = 0; i < boxes->transform().childCount(); ++i)
            if (auto* item = boxes->transform().child(i)->gameObject().getComponent<itemBoxGiftKey>())
                if (auto* lid = item->bgBox.get())
                    if (auto* b = lid->getComponent<engine::Button>()) b->setInteractable(countKey > 0);
    // The buttons wait until the last key is spent. Child 1 goes off before the group is shown, so
    // it does not appear after the second round.
    if (countKey != 0) return;
    if (auto* buttons = parentButton.get()) {
        if (isOpenSecond && buttons->transform().childCount() > 1) buttons->transform().child(1)->gameObject().setActive(false);
        buttons->setActive(true);
    }
}

void eventGiftKey::payCoinRow(itemBoxGiftKey& item) {
    const int a = drawCoinRow(listDataGiftKey, listIdSet, world().random());
    // Only a list of fewer than two rows gives -1, which the rule in describe reports.
    if (a < 0) return;
    // When the smallest row is paid again it is already in the list, so it is not added twice.
    if (std::find(listIdSet.begin(), listIdSet.end(), a) == listIdSet.end()) listIdSet.push_back(a);
    const int coins = listDataGiftKey[static_cast<size_t>(a)].coint;
    if (auto* img = item.iconGift.get()) img->sprite = sprCoint;
    if (auto* t = item.txtCOint.get()) t->text = "+ " + std::to_string(coins);
    // The credit does not hang on the icon or the flying coins; either may be absent and the coins
    // are still paid.
    wallet::credit(coins);
    if (auto* img = item.iconGift.get())
        if (eventAniCoint* fly = eventAniCoint::instance.get()) fly->runAniCoint(img->transform().position());
}

void eventGiftKey::openGiftBox(int indexItem) {
    // The count is checked here as well as on the lid's button, since this method can also be
    // called by its op name.
    if (countKey <= 0) return;
    itemBoxGiftKey* item = box(indexItem);
    // An opened chest stays open: a second tap spends no key.
    if (!item || item->isOpen()) return;
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipOpenGiftBoxKey);
    // From here on isOpen is true for this chest, which is what turns a repeated tap away.
    show(item->bgBox, false);
    if (auto* img = item->iconGift.get()) img->setEnabled(true);

    bool hatGiven = false;
    // The counter is compared before it is raised at the end of the method, so it counts from 0: a
    // hat index of 2 means the third chest opened in the second round.
    if (isOpenSecond && indexOpenGiftSecond == indexRandomIndexGiftHat && !listDataGiftKey.empty()) {
        // drawCoinRow looks only for coin rows, so this entry does not affect the coin draw if no
        // hat can be given.
        listIdSet.push_back(static_cast<int>(listDataGiftKey.size()) - 1);
        menuProductShop* shop = menuProductShop::instance.get();
        std::optional<int> id;
        if (shop) id = indexhatRandom(world().random(), shop->listDataProductHat, shop->listHatOpen, infoPlayer::level,
                                      &listIdHatRandom);
        if (id) {
            indexRdHat = *id;
            showHatPrize(shop->listDataProductHat[static_cast<size_t>(*id)], item->iconGift.get(), item->txtCOint.get(),
                         titleHatReward.get(), txtHatReward.get());
            shop->grant(typeShop::Hat, *id);
            hatGiven = true;
        }
    }
    // A coin chest, and the hat chest when every hat it could give is owned.
    if (!hatGiven) payCoinRow(*item);

    // The opened chest pops up a little.
    engine::Transform& t = item->transform();
    // A scale tween still running on this chest would work against the new one, so it is ended
    // before the scale is set.
    engine::Tween::killTweensOf(t);
    t.setLocalScale(engine::Vec3(1.15f));
    engine::Tween::scaleTo(t, 1.0f, accessibility::tweenSeconds(0.35f)).setEase(engine::Ease::OutBack);
    setLight(item->gameObject());

    if (isOpenSecond) ++indexOpenGiftSecond;
    // Taken before updateKey, so that spending the last key locks the lids and shows the buttons
    // in the same call.
    --countKey;
    updateKey();
}

// One light serves all the chests and moves to the latest one opened. Position and scale are set
// after the change of parent because both are local to it; the light then grows from 0.4 to full
// size.
void eventGiftKey::setLight(engine::GameObject& parent) {
    engine::GameObject* light = lightGift.get();
    if (!light) return;
    light->transform().setParent(&parent.transform(), false);
    light->transform().setLocalPosition(engine::Vec3(0.0f));
    light->setActive(true);
    // First child: drawn behind the chest and its prize.
    light->transform().setSiblingIndex(0);
    engine::Tween::killTweensOf(light->transform());
    light->transform().setLocalScale(engine::Vec3(0.4f));
    engine::Tween::scaleTo(light->transform(), 1.0f, accessibility::tweenSeconds(0.5f)).setEase(engine::Ease::OutBack);
}

void eventGiftKey::getKeyVideo() {
    click();
    // One video per visit, and one at a time.
    if (isOpenSecond || countKey > 0) return;
    m_video.ask(*this, &eventGiftKey::CompleteMethod);
}

void eventGiftKey::CompleteMethod(bool completed, std::string advertiser) {
    // isOpenSecond is tested again when the answer arrives, so a second completed answer cannot
    // refill the keys.
    if (!completed || isOpenSecond) return;
    countKey = allKey();
    updateKey();
    show(parentButton, false);
    // Only onEnable clears this, which limits a visit to one extra round. The hat's place is drawn
    // next: with 2 keys it is index 0 or 1, and the lower clamp of 1 keeps the range from being
    // empty when there are no keys.
    isOpenSecond = true;
    // The hat is one of the round's first three chests (fewer with fewer keys).
    indexRandomIndexGiftHat = world().random().range(0, std::clamp(countKey, 1, 3));
    if (SoundManager* s = SoundManager::instance.get())
        s->runSound(typeAudioSource::audioSourceInGame, typeAudioClip::audioClipKey);
}

void eventGiftKey::eventNext() {
    click();
    routeOnward(world(), routeFrom::GiftKey);
}
