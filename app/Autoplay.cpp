#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include "app/Application.h"
#include "app/BotPolicy.h"
#include "app/EngineBridge.h"
#include "app/ScriptRunner.h"
#include "app/Snapshot.h"
#include "app/SoakCheck.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/GameSnapshot.h"
#include "game/combat/allyPlayer.h"
#include "game/construction/dataPriceUpgrade.h"
#include "game/construction/itemUpgradeConstruction.h"
#include "game/core/infoPlayer.h"
#include "engine/store/Prefs.h"
#include "game/core/Profile.h"
#include "game/meta/eventDaily.h"
#include "game/meta/eventItemShop.h"
#include "game/meta/eventShopManager.h"
#include "game/meta/eventSpin.h"
#include "game/meta/eventUpgrade.h"
#include "game/run/Drag.h"
#include "game/run/GameManager.h"
#include "game/run/eventLoadLevel.h"
#include "game/run/eventPanelGame.h"
#include "game/run/onTriggerButton.h"
#include "game/run/trackPiece.h"
#include "game/ui/eventPanelGamePlay.h"

namespace {

using json = nlohmann::ordered_json;

constexpr double kFrame = ScriptRunner::kFrameSeconds;
// The start area covers the lower middle of the screen (script pixels).
constexpr float kHoldX = 540.0f, kHoldY = 1150.0f;
// How often the bot looks at a screen and taps (a person's pace, not every frame).
constexpr double kTapEvery = 0.25;

// The HUD's bar is full: the crowd has reached the end of the track.
bool atTrackEnd() {
    eventPanelGamePlay* hud = eventPanelGamePlay::instance.get();
    engine::Image* bar = hud ? hud->imgProcessLevel.get() : nullptr;
    return bar && hud->isActiveAndEnabled() && bar->fillAmount() >= 0.98f;
}

bool shown(panelType type) {
    eventPanelGame* panels = eventPanelGame::instance.get();
    return panels && panels->isShown(type);
}

bool onlyMainShown() {
    eventPanelGame* panels = eventPanelGame::instance.get();
    if (!panels || !panels->isShown(panelType::PanelMain)) return false;
    for (int k = 0; k < kPanelTypeCount; ++k)
        if (static_cast<panelType>(k) != panelType::PanelMain && panels->isShown(static_cast<panelType>(k))) return false;
    return true;
}

// A button a finger can press: shown, interactable and not scaled away
// (buttons brought in by a scale tween wait at zero).
bool pressable(engine::Button& b) {
    if (!b.isActiveAndEnabled() || !b.interactable) return false;
    const engine::Vec3 s = b.transform().lossyScale();
    return std::abs(s.x) > 0.5f && std::abs(s.y) > 0.5f;
}

bool badgeShown(const engine::Ref<engine::GameObject>& badge) {
    engine::GameObject* o = badge.get();
    return o && o->activeInHierarchy();
}

// The template now built, by its root's name ("Level3", "LevelBonus2").
std::string templateName() {
    eventLoadLevel* loader = eventLoadLevel::instance.get();
    engine::GameObject* pos = loader ? loader->posLevel.get() : nullptr;
    if (!pos) return "";
    engine::Transform& t = pos->transform();
    for (size_t i = t.childCount(); i-- > 0;)
        if (!t.child(i)->gameObject().isPendingDestroy()) return t.child(i)->gameObject().name();
    return "";
}

// A crowd member's body around its centre (the ally capsule's radius).
constexpr float kBody = 0.45f;

// What lies ahead on the track: colliders to keep out of; buttons to take
// (the doors across the road open only on theirs); pickups and waiting allies.
struct TrackAhead {
    std::vector<engine::Ref<engine::Collider>> danger;
    std::vector<bool> dooming; // per danger: the button of a door trap
    std::vector<engine::Ref<engine::Collider>> wanted;
    std::vector<engine::Ref<engine::Collider>> pickups;
    std::vector<engine::Ref<allyPlayer>> allies;
    engine::Ref<GameManager> level;

    void refresh(engine::World& w) {
        GameManager* run = GameManager::instancerManager.get();
        if (level == run) return;
        level = run;
        engine::GameObject* dead = run ? run->playerDied.get() : nullptr;
        deadSeen = dead ? dead->transform().childCount() : 0;
        danger.clear();
        swept.clear();
        wanted.clear();
        pickups.clear();
        allies.clear();
        dooming.clear();
        // By the kind each piece's prefab gives it: a pickup's colliders are
        // to take, a hazard's or a machine's to keep out of, except the part
        // that only senses the crowd coming and the buttons, whose own type
        // says whether stepping on one opens the way (a door) or springs a trap.
        for (trackPiece* piece : w.findObjectsOfType<trackPiece>(true)) {
            if (piece->kind == trackPieceKind::Pad) continue;
            for (engine::Collider* col : piece->gameObject().getComponentsInChildren<engine::Collider>(true)) {
                engine::GameObject& o = col->gameObject();
                if (trackPiece::of(o) != piece) continue; // a piece within the piece answers for itself
                if (piece->kind == trackPieceKind::Pickup) {
                    pickups.emplace_back(col);
                } else if (piece->isSensor(o)) {
                    continue;
                } else if (auto* b = o.getComponent<onTriggerButton>()) {
                    if (b->type == typeButtonObs::Door) {
                        wanted.emplace_back(col);
                    } else {
                        danger.emplace_back(col);
                        dooming.push_back(b->type == typeButtonObs::MobileDoor);
                    }
                } else {
                    danger.emplace_back(col);
                    dooming.push_back(false);
                }
            }
        }
        for (auto* a : w.findObjectsOfType<allyPlayer>(true)) allies.emplace_back(a);
    }

    // Where each danger has been seen so far: a swinging or turning part
    // is avoided over its whole sweep once watched for a cycle.
    std::vector<engine::Bounds> swept;

    void watch() {
        swept.resize(danger.size(), engine::Bounds{engine::Vec3(1e9f), engine::Vec3(-1e9f)});
        for (size_t i = 0; i < danger.size(); ++i)
            if (engine::Collider* c = danger[i].get(); c && c->isActiveAndEnabled()) {
                const engine::Bounds b = c->bounds();
                swept[i].encapsulate(b.min);
                swept[i].encapsulate(b.max);
            }
    }

    // What killed the members that fell since the last call: the piece whose
    // danger they lay in (its kind, the object's name without its number), or
    // "other" (a roadside enemy, a fall).
    size_t deadSeen = 0;
    std::string causeOfNewDeaths(GameManager* run) {
        engine::GameObject* dead = run ? run->playerDied.get() : nullptr;
        if (!dead) return "other";
        engine::Transform& t = dead->transform();
        if (t.childCount() < deadSeen) deadSeen = 0;
        std::string cause = "other";
        for (size_t k = deadSeen; k < t.childCount(); ++k) {
            const engine::Vec3 p = t.child(k)->position();
            float nearest = 1e9f;
            for (auto& r : danger)
                if (engine::Collider* c = r.get(); c && c->isActiveAndEnabled()) {
                    engine::Bounds b = c->bounds();
                    b.expand(0.6f);
                    if (!b.contains(engine::Vec3(p.x, std::clamp(p.y, b.min.y, b.max.y), p.z))) continue;
                    const float d = glm::length(b.center() - p);
                    if (d < nearest) nearest = d, cause = pieceKind(c->gameObject());
                }
        }
        deadSeen = t.childCount();
        return cause;
    }

    // "BearTrap1a" -> "BearTrap": the track piece the object is part of, by its object's name.
    static std::string pieceKind(engine::GameObject& o) {
        trackPiece* piece = trackPiece::of(o);
        std::string name = (piece ? piece->gameObject() : o).name();
        const size_t digit = name.find_first_of("0123456789");
        return digit == std::string::npos || digit == 0 ? name : name.substr(0, digit);
    }

    // What lies ahead of the crowd now, for the policy's lane costs.
    BotPolicy::Track track(float z) const {
        BotPolicy::Track t;
        auto box = [](const engine::Bounds& b, float weight = 1.0f) {
            return BotPolicy::Box{b.min.x, b.max.x, b.min.z, b.max.z, weight};
        };
        auto near = [&](const engine::Bounds& b) {
            return b.max.z > z - 8.0f && b.min.z < z + BotPolicy::kLookAhead + 8.0f && b.min.y <= 2.0f;
        };
        for (size_t i = 0; i < danger.size() && i < swept.size(); ++i) {
            engine::Collider* c = danger[i].get();
            if (!c || !c->isActiveAndEnabled()) continue;
            const engine::Bounds& b = swept[i];
            // Spikes that have stayed under the road (their button not pressed) harm no one.
            if (b.max.y < 0.05f || !near(b)) continue;
            // A button that closes a trap across the road takes the whole
            // crowd: it counts three times, and is given a wide berth, since
            // the members who trail the crowd sideways spring it as well.
            if (i < dooming.size() && dooming[i]) {
                BotPolicy::Box wide = box(b, 3.0f);
                wide.minX -= 1.5f, wide.maxX += 1.5f;
                t.danger.push_back(wide);
            } else {
                t.danger.push_back(box(b));
            }
        }
        auto live = [&](engine::Collider* c, std::vector<BotPolicy::Box>& to) {
            if (!c || !c->isActiveAndEnabled()) return;
            const engine::Bounds b = c->bounds();
            if (near(b)) to.push_back(box(b));
        };
        for (auto& r : wanted) live(r.get(), t.wanted);
        for (auto& r : pickups) live(r.get(), t.lures);
        for (auto& r : allies)
            if (allyPlayer* a = r.get(); a && !a->isAllyPlayer && !a->isDied) live(a->capsule.get(), t.lures);
        return t;
    }
};

} // namespace

void Autoplay::wait(double seconds) {
    const long long frames = std::llround(seconds / kFrame);
    for (long long i = 0; i < frames && !m_app.world().hasQuit(); ++i) m_app.step(kFrame);
}

bool Autoplay::click(const std::string& path) {
    std::string why;
    return bridge::click(m_app.world(), path, why);
}

bool Autoplay::answerScreen(bool video) {
    eventPanelGame* panels = eventPanelGame::instance.get();
    if (!panels) return false;
    for (const panel& row : panels->listPanel) {
        engine::GameObject* screen = row.objPanel.get();
        if (!screen || !screen->activeInHierarchy() || row.type == panelType::PanelMain ||
            row.type == panelType::PanelPlayGame || row.type == panelType::PanelLoading)
            continue;
        std::vector<engine::Button*> buttons;
        std::vector<std::string> names;
        // The wheel's button spins for a video once the free spin is used (or while it turns): not pressed then.
        eventSpin* spin = row.type == panelType::PanelSpin ? m_app.world().findObjectOfType<eventSpin>(true) : nullptr;
        engine::Button* paidSpin = spin && (spin->isSpinReward != 0 || spin->isSpining) ? spin->btnSpin.get() : nullptr;
        for (engine::Button* b : screen->getComponentsInChildren<engine::Button>())
            if (pressable(*b) && b != paidSpin) buttons.push_back(b), names.push_back(b->gameObject().path());
        // The policy's choice first; one a pop-up covers gives way to the next.
        while (!names.empty()) {
            const int i = BotPolicy::pickButton(row.type, names, video);
            if (i < 0) break;
            std::string why;
            if (m_app.world().system<engine::UiSystem>().clickObject(buttons[static_cast<size_t>(i)]->gameObject(), why))
                return true;
            buttons.erase(buttons.begin() + i);
            names.erase(names.begin() + i);
        }
    }
    return false;
}

bool Autoplay::reachMainScreen(double limit, std::vector<std::string>* done) {
    double waited = 0;
    while (!onlyMainShown()) {
        // The calendar opens by itself at the start of a game day.
        if (shown(panelType::PanelDaily) && !shown(panelType::PanelLoading)) claimDaily(false, done);
        else if (!shown(panelType::PanelLoading)) answerScreen(false);
        wait(kTapEvery);
        waited += kTapEvery;
        if (waited > limit || m_app.world().hasQuit()) return false;
    }
    return true;
}

void Autoplay::claimDaily(bool video, std::vector<std::string>* done) {
    eventDaily* daily = m_app.world().findObjectOfType<eventDaily>(true);
    const int coins = infoPlayer::cointPlayer;
    // A claim stamps the day it was made.
    const std::string stamp = engine::Prefs::getString(storeKey::timeDailySave);
    bool askedVideo = false;
    for (int n = 0; n < 40 && shown(panelType::PanelDaily) && !m_app.world().hasQuit(); ++n) {
        engine::GameObject* claims = daily ? daily->parentBtn.get() : nullptr;
        if (claims && claims->activeInHierarchy()) {
            // The claim buttons show until the day is claimed; a video that
            // did not play to the end is not asked for again.
            const bool x3 = video && !askedVideo && daily->btnClaimX && daily->btnClaimX->activeInHierarchy();
            askedVideo = askedVideo || x3;
            if (!click(x3 ? "Canvas/PanelDaily/Frame/Buttons/BtnClaimX" : "Canvas/PanelDaily/Frame/Buttons/BtnClaim")) answerScreen(false);
            wait(x3 ? 1.0 : kTapEvery);
            continue;
        }
        // The game leaves the calendar open after a claim, to show the day
        // ticked: a person looks, then closes it.
        wait(kTapEvery);
        if (!click("Canvas/PanelDaily/Frame/BtnClose")) answerScreen(false);
        wait(kTapEvery);
    }
    if (done && engine::Prefs::getString(storeKey::timeDailySave) != stamp)
        done->push_back(askedVideo && infoPlayer::cointPlayer > coins ? "daily by video" : "daily");
}

void Autoplay::buyUpgrades(int finished, std::vector<std::string>& done) {
    static constexpr std::array<std::pair<productUpgrade, const char*>, 3> kCards{
        {{productUpgrade::Dame, "CardDame"}, {productUpgrade::Armor, "CardArmor"}, {productUpgrade::Monney, "CardMonney"}}};
    for (int n = 0; n < 12; ++n) {
        eventUpgrade* up = eventUpgrade::instance.get();
        if (!up) break;
        const std::vector<BotPolicy::UpgradeCard> cards{
            {productUpgrade::Dame, up->cointUpgradeDameNew, up->isUpCointDame},
            {productUpgrade::Armor, up->cointUpgradeArmorNew, up->isUpCointArmor},
            {productUpgrade::Monney, up->cointUpgradeMonneyNew, up->isUpCointMonney}};
        const auto kind = BotPolicy::chooseUpgrade(cards);
        if (!kind) break;
        const char* card = kCards[static_cast<size_t>(*kind)].second;
        const int before = infoPlayer::cointPlayer;
        if (!click(std::string("Canvas/PanelMain/MainMeta/Cards/") + card + "/BtnUp")) break;
        wait(kTapEvery);
        if (infoPlayer::cointPlayer >= before) break; // nothing was bought: do not loop on it
        done.push_back(std::string("upgrade ") + engine::enumName(kProductUpgradeNames, *kind));
    }
    // Short of coins, now and then a level by video: the card's button
    // shows its video face and asks for one.
    eventUpgrade* up = eventUpgrade::instance.get();
    if (!up || !BotPolicy::takesVideoForUpgrade(finished)) return;
    auto videoFace = [&](productUpgrade kind) {
        for (const elementItem& e : up->listElementItem)
            if (e.itemType == kind) return badgeShown(e.btnUpVideo);
        return false;
    };
    const std::vector<BotPolicy::UpgradeCard> cards{
        {productUpgrade::Dame, up->cointUpgradeDameNew, up->isUpCointDame, videoFace(productUpgrade::Dame)},
        {productUpgrade::Armor, up->cointUpgradeArmorNew, up->isUpCointArmor, videoFace(productUpgrade::Armor)},
        {productUpgrade::Monney, up->cointUpgradeMonneyNew, up->isUpCointMonney, videoFace(productUpgrade::Monney)}};
    const auto kind = BotPolicy::chooseVideoUpgrade(cards);
    if (!kind) return;
    auto level = [](productUpgrade k) {
        return k == productUpgrade::Dame ? infoPlayer::levelUpDame : k == productUpgrade::Armor ? infoPlayer::levelUpArmor : infoPlayer::levelUpMoney;
    };
    const int before = level(*kind), coins = infoPlayer::cointPlayer;
    if (!click(std::string("Canvas/PanelMain/MainMeta/Cards/") + kCards[static_cast<size_t>(*kind)].second + "/BtnUp")) return;
    // The video plays; the level comes when it is watched to the end.
    for (double t = 0; t < 30 && up->isWaitingVideo() && !m_app.world().hasQuit(); t += kTapEvery) wait(kTapEvery);
    wait(kTapEvery);
    if (level(*kind) > before && infoPlayer::cointPlayer == coins)
        done.push_back(std::string("video upgrade ") + engine::enumName(kProductUpgradeNames, *kind));
}

void Autoplay::dress(std::vector<std::string>& done) {
    eventUpgrade* up = eventUpgrade::instance.get();
    if (!up) return;
    // Coins kept back for the next upgrade of hit points.
    const int reserve = std::min(up->cointUpgradeDameNew, up->cointUpgradeArmorNew);
    if (infoPlayer::cointPlayer < reserve + 1) return;
    if (!click("Canvas/PanelMain/MainMeta/BtnShop")) return;
    wait(1.2);
    for (const char* tab : {"TabSkin", "TabHat"}) {
        click(std::string("Canvas/PanelShop/Frame/Tabs/") + tab);
        wait(kTapEvery);
        std::vector<BotPolicy::ShopCard> cards;
        std::vector<eventItemShop*> items;
        for (eventItemShop* item : m_app.world().findObjectsOfType<eventItemShop>(true)) {
            const bool forCoins = item->btnBuyWithCoint && item->buttonBuy && item->buttonBuy->activeSelf();
            cards.push_back({static_cast<int>(items.size()), forCoins ? item->priceItem : 0, !forCoins, false});
            items.push_back(item);
        }
        const auto pick = BotPolicy::chooseShopCard(cards, infoPlayer::cointPlayer, reserve);
        if (!pick) continue;
        eventItemShop* item = items[static_cast<size_t>(*pick)];
        // A card on another page shows once its page does.
        for (int page = 0; page < 8 && !item->btnBuyWithCoint->gameObject().activeInHierarchy(); ++page) {
            click("Canvas/PanelShop/Frame/Pager/BtnNext");
            wait(0.6);
        }
        std::string why;
        const int before = infoPlayer::cointPlayer;
        if (m_app.world().system<engine::UiSystem>().clickObject(item->btnBuyWithCoint->gameObject(), why)) {
            wait(kTapEvery);
            if (infoPlayer::cointPlayer < before) done.push_back("shop " + item->gameObject().name());
        }
        break; // one new thing to wear at a time
    }
    click("Canvas/PanelShop/Frame/BtnClose");
    wait(kTapEvery);
}

void Autoplay::build(std::vector<std::string>& done) {
    if (!click("Canvas/PanelMain/BtnConstruction")) return;
    // The loading bar, then the base map.
    for (double t = 0; t < 10 && m_app.world().sceneName() != "SceneConstruction"; t += kTapEvery) wait(kTapEvery);
    wait(1.0);
    for (int n = 0; n < 8; ++n) {
        if (!click("Canvas/BtnUpgrade")) break;
        wait(1.2);
        itemUpgradeConstruction* pick = nullptr;
        engine::GameObject* press = nullptr;
        for (itemUpgradeConstruction* card : m_app.world().findObjectsOfType<itemUpgradeConstruction>()) {
            engine::GameObject* b = card->btnBuild && card->btnBuild->activeInHierarchy() ? card->btnBuild.get()
                                    : card->btnUpgrade && card->btnUpgrade->activeInHierarchy() ? card->btnUpgrade.get()
                                                                                                : nullptr;
            if (!b || card->moneyUpgrade <= 0 || card->moneyUpgrade > infoPlayer::countItemBuild) continue;
            // The cheapest step first: more buildings sooner.
            if (!pick || card->moneyUpgrade < pick->moneyUpgrade) pick = card, press = b;
        }
        if (!pick) {
            click("Canvas/PanelUpgrade/Popup/BtnClose");
            wait(kTapEvery);
            break;
        }
        std::string why;
        const int before = infoPlayer::countItemBuild;
        // Read now: the cards are built afresh while the effect plays.
        const std::string built(typeConstructionName(pick->typeConstructionItem));
        m_app.world().system<engine::UiSystem>().clickObject(*press, why);
        wait(3.0); // the build effect
        if (infoPlayer::countItemBuild >= before) break;
        done.push_back("build " + built);
    }
    // A tap on the castle collects what the buildings made.
    bridge::pointerDown(m_app.world(), {540, 900});
    wait(0.1);
    bridge::pointerUp(m_app.world(), {540, 900});
    wait(0.5);
    click("Canvas/BtnBack");
    for (double t = 0; t < 10 && m_app.world().sceneName() != "SampleScene"; t += kTapEvery) wait(kTapEvery);
}

void Autoplay::betweenLevels(int finished, std::vector<std::string>& done) {
    const bool video = BotPolicy::takesVideoOnResult(finished);
    if (eventUpgrade* up = eventUpgrade::instance.get(); up && badgeShown(up->iconNotiDaily)) {
        if (click("Canvas/PanelMain/MainMeta/BtnDaily")) {
            wait(1.2);
            claimDaily(video, &done);
        }
    }
    if (eventUpgrade* up = eventUpgrade::instance.get(); up && badgeShown(up->iconNotiSpin)) {
        if (click("Canvas/PanelMain/MainMeta/BtnSpin")) {
            wait(1.2);
            // The wheel turns for a few seconds, pays, and the bot closes it.
            bool spun = false;
            for (int n = 0; n < 80 && !onlyMainShown(); ++n) spun = answerScreen(false) || spun, wait(kTapEvery);
            if (spun) done.push_back("spin");
        }
    }
    buyUpgrades(finished, done);
    if (finished > 0 && finished % 4 == 0) dress(done);
    if (dataPriceUpgrade* prices = dataPriceUpgrade::instance.get();
        prices && BotPolicy::visitsConstruction(infoPlayer::countItemBuild, prices->minUpgrade())) {
        build(done);
        reachMainScreen(30);
    }
}

namespace {

// Where the crowd runs and how far its members reach, bodies included. The
// members do not gather on the finger's point (the carrier): they trail and
// lag it sideways, more so after a wall or a crush, so the crowd is placed
// by its members' median. Members still running in from where they joined
// are left out; the reach never falls below what a crowd of that size spreads to.
BotPolicy::Crowd crowdShape(GameManager* run, const engine::Vec3& at) {
    BotPolicy::Crowd c;
    c.x = at.x;
    c.z = at.z;
    const int n = std::max(1, crowdSize());
    const float spread = std::clamp(0.6f + 0.22f * std::sqrt(static_cast<float>(n)), 0.6f, 2.0f);
    std::vector<engine::Vec3> members;
    if (engine::GameObject* all = run ? run->parentAllPlayer.get() : nullptr) {
        engine::Transform& t = all->transform();
        members.reserve(t.childCount());
        for (size_t k = 0; k < t.childCount(); ++k) members.push_back(t.child(k)->position());
    }
    float left = 0, right = 0, front = 0, rear = 0;
    if (!members.empty()) {
        auto median = [&](auto axis) {
            std::vector<float> v;
            v.reserve(members.size());
            for (const engine::Vec3& m : members) v.push_back(axis(m));
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        c.x = median([](const engine::Vec3& m) { return m.x; });
        c.z = median([](const engine::Vec3& m) { return m.z; });
        for (const engine::Vec3& m : members) {
            const engine::Vec3 p = m - engine::Vec3(c.x, 0.0f, c.z);
            if (std::abs(p.x) > spread + 2.0f || std::abs(p.z) > 6.0f) continue;
            left = std::max(left, -p.x), right = std::max(right, p.x);
            front = std::max(front, p.z), rear = std::max(rear, -p.z);
        }
    }
    c.left = std::clamp(left, spread, spread + 1.5f) + kBody;
    c.right = std::clamp(right, spread, spread + 1.5f) + kBody;
    c.front = front + kBody;
    c.rear = rear + kBody;
    return c;
}

} // namespace

Autoplay::RunResult Autoplay::playRun() {
    engine::World& w = m_app.world();
    RunResult result;
    const engine::Vec2 hold{kHoldX, kHoldY};
    // Hold to run; weave a little, as a thumb does, and steer out of the way
    // of what would kill the crowd.
    bridge::pointerDown(w, hold);
    m_app.step(kFrame);
    if (onRunStart) onRunStart();
    bool holding = true;
    double t = 0;
    float pointerX = kHoldX;
    int crowdBefore = -1;
    float lane = BotPolicy::kNoLane; // the lane held; none: the weave
    float lastX = 0.0f;
    int stuck = 0; // frames the crowd has not followed the thumb
    // A replay is tried another way: after the first try the bot leans to one
    // side, then the other, when lanes cost about the same.
    const float lean = BotPolicy::replayLean(m_try);
    TrackAhead ahead;
    while (t < kMaxSecondsPerLevel && !w.hasQuit()) {
        m_app.step(kFrame);
        t += kFrame;
        if (shown(panelType::PanelWin) || shown(panelType::PanelLose)) break;
        GameManager* run = GameManager::instancerManager.get();
        const bool battle = run && run->isBattle;
        if (result.crowdAtCastle < 0 && (battle || atTrackEnd())) result.crowdAtCastle = crowdSize();
        if (battle) {
            // The castle or the chest carries the crowd from here: let go and watch.
            if (holding) bridge::pointerUp(w, hold), holding = false;
            continue;
        }
        // Past the bar's end the crowd still has to reach the approach: keep running straight.
        if (atTrackEnd()) continue;
        if (!holding) continue;
        ahead.refresh(w);
        if (const int now = crowdSize(); now >= 0) {
            if (crowdBefore > now) {
                const int z = static_cast<int>(std::lround(Drag::instance ? Drag::instance->transform().position().z : 0.0f));
                const std::string cause = ahead.causeOfNewDeaths(run);
                if (!result.losses.empty() && z - result.losses.back().z <= 4 && result.losses.back().cause == cause)
                    result.losses.back().members += crowdBefore - now;
                else
                    result.losses.push_back({z, crowdBefore - now, cause});
            }
            crowdBefore = now;
        }
        ahead.watch();
        Drag* carrier = Drag::instance.get();
        const engine::Vec3 at = carrier ? carrier->transform().position() : engine::Vec3(0.0f);
        const BotPolicy::Crowd crowd = crowdShape(run, at);
        const BotPolicy::Track track = ahead.track(crowd.z);
        // The cheapest lane ahead; with nothing ahead on any lane, the weave's own.
        // A replay is not the same run again: each try weaves on its own beat.
        const float weave = 1.6f * static_cast<float>(std::sin(t * 1.3 + 2.1 * (m_try - 1)));
        lane = BotPolicy::chooseLane(crowd, track, lane, lean);
        const bool anything = lane > BotPolicy::kNoLane;
        const float goal = anything ? lane : weave;
        // A pixel of drag moves the crowd about 0.0135 units over the next frames.
        float step = std::clamp((goal - crowd.x) * 7.0f, -40.0f, 40.0f);
        // A crowd with a member against a roadside wall does not follow the
        // thumb toward that wall's side until it has been drawn back the other
        // way. A thumb that feels no answer stops pushing (the push would be
        // lost, and the thumb would reach the screen's edge), and after a few
        // frames goes back a little first.
        stuck = std::abs(goal - crowd.x) > 0.3f && std::abs(at.x - lastX) < 0.005f ? stuck + 1 : 0;
        lastX = at.x;
        if (stuck >= 8) step = goal > crowd.x ? -12.0f : 12.0f, stuck = 0;
        else if (stuck >= 2) step = 0.0f;
        pointerX = std::clamp(pointerX + step, 40.0f, 1040.0f);
        bridge::pointerMove(w, {pointerX, kHoldY});
    }
    if (holding) bridge::pointerUp(w, hold);
    m_app.step(kFrame);
    result.outcome = shown(panelType::PanelWin) ? "won" : shown(panelType::PanelLose) ? "lost" : "unended";
    if (result.crowdAtCastle < 0 && result.outcome != "unended") result.crowdAtCastle = 0;
    return result;
}

bool Autoplay::finishResult(bool video, std::string& error) {
    // The result panel, then the gift box or key chests it may lead to, then
    // the loading bar of the next level.
    // Two minutes of taps at most, counted in whole taps.
    constexpr int kTaps = static_cast<int>(120 / kTapEvery);
    for (int tap = 0; tap < kTaps; ++tap) {
        if (onlyMainShown()) return true;
        if (!shown(panelType::PanelLoading)) answerScreen(video);
        wait(kTapEvery);
        if (m_app.world().hasQuit()) break;
    }
    error = "the result screens did not lead to the next level (shown: ";
    for (auto& p : shownPanelNames()) error += p + " ";
    error += ")";
    return false;
}

bool Autoplay::run(int levels, json& report) {
    Snapshot::reset(m_app);
    int finished = 0;
    int lastLevel = -1, tries = 0;
    for (int i = 0; i < levels; ++i) {
        const std::string label = "level-" + std::to_string(i + 1);
        std::vector<std::string> done;
        if (!reachMainScreen(60, &done)) {
            report["snapshots"].push_back(Snapshot::take(m_app, label));
            report["result"] = "error";
            report["error"] = label + ": the main screen did not come";
            if (m_soak) m_soak->finish(report);
            return false;
        }
        betweenLevels(finished, done);
        const int levelIndex = infoPlayer::level;
        tries = levelIndex == lastLevel ? tries + 1 : 1;
        lastLevel = levelIndex;
        const std::string tmpl = templateName();
        m_try = tries;
        const RunResult run = playRun();
        ++finished;
        std::string error;
        const bool ended = run.outcome != "unended";
        const bool onward = ended && finishResult(BotPolicy::takesVideoOnResult(finished), error);
        json s = m_soak ? json::object({{"label", label}}) : Snapshot::take(m_app, label);
        s["level"] = levelIndex + 1;
        s["template"] = tmpl;
        s["try"] = tries;
        s["outcome"] = run.outcome;
        s["crowdAtCastle"] = run.crowdAtCastle;
        s["coins"] = infoPlayer::cointPlayer;
        s["keys"] = infoPlayer::key;
        s["buildItems"] = infoPlayer::countItemBuild;
        s["upgrades"] = {{"Dame", infoPlayer::levelUpDame}, {"Armor", infoPlayer::levelUpArmor},
                         {"Monney", infoPlayer::levelUpMoney}};
        s["errands"] = done;
        s["losses"] = json::array();
        for (const RunResult::Loss& l : run.losses) s["losses"].push_back({l.z, l.members, l.cause});
        if (m_soak) {
            Snapshot::reset(m_app); // what was logged and played is dropped, not kept for 500 levels
            m_soak->afterLevel(s);
        }
        if (!ended) s["note"] = "nothing ended the run";
        // The bot's own columns are its notes of the run: a replay reads them from the recording.
        if (Recording* r = m_app.recording()) r->setLastSnapshotExtra(Snapshot::extraFields(s));
        report["snapshots"].push_back(std::move(s));
        if (!ended) {
            report["result"] = "error";
            report["error"] = label + ": nothing ended the run within " + std::to_string(int(kMaxSecondsPerLevel)) + " s";
            if (m_soak) m_soak->finish(report);
            return false;
        }
        if (!onward) {
            report["result"] = "error";
            report["error"] = label + ": " + error;
            if (m_soak) m_soak->finish(report);
            return false;
        }
        if (finished % kBreakEvery == 0) m_app.advanceClock(kBreakSeconds);
    }
    if (m_soak) m_soak->finish(report);
    return true;
}
