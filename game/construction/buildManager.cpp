/*
 * Turns the table of buildings and the levels kept in constructionProfile into what the
 * construction scene shows. Waking claims the instance slot, hooks up the coin and wallet
 * callbacks and sums the production; starting then draws the buildings and counters. After a
 * purchase, moveCamera runs a coroutine that glides to the building and starts the build effect,
 * whose callback swaps in the new picture. Levels are only read here, so a caller stores the new
 * one first. Callbacks that may outlive this manager look it up again through the slot.
 */
#include "game/construction/buildManager.h"
#include "engine/core/SingleInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/content/KindRules.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/view/Camera.h"
#include "game/construction/ZoomInZoomOut.h"
#include "game/construction/buildCastle.h"
#include "game/construction/constructionProfile.h"
#include "game/construction/hightLightBuild.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/ui/eventAniCoint.h"
#include "game/ui/eventLoadingInGame.h"

// The rule added at the end only reports bad content and corrects nothing, so the methods below
// still check for missing rows and unset references.
void buildManager::describe(engine::TypeBuilder<buildManager>& t) {
    t.field("listDataConstruction", &buildManager::listDataConstruction)
        .field("panelUpgrade", &buildManager::panelUpgrade)
        .field("popupUpgrade", &buildManager::popupUpgrade)
        .field("panelLoadingGame", &buildManager::panelLoadingGame)
        .field("audioSource", &buildManager::audioSource)
        .field("audioSourceMusic", &buildManager::audioSourceMusic)
        .field("audioSourcesMore", &buildManager::audioSourcesMore)
        .field("audioClipCoin", &buildManager::audioClipCoin)
        .field("audioClipBuild", &buildManager::audioClipBuild)
        .field("audioClipBuildFinish", &buildManager::audioClipBuildFinish)
        .field("audioClipClick", &buildManager::audioClipClick)
        .field("audioClipGetCoin", &buildManager::audioClipGetCoin)
        .field("coinText", &buildManager::coinText)
        .field("txtItemBuild", &buildManager::txtItemBuild)
        .field("txtItemBuild2", &buildManager::txtItemBuild2)
        .field("titleCoin", &buildManager::titleCoin)
        .field("btnBack", &buildManager::btnBack)
        .field("titleItemBuild1", &buildManager::titleItemBuild1)
        .field("titleItemBuild2", &buildManager::titleItemBuild2)
        .field("iconNoti", &buildManager::iconNoti)
        .field("frameLift", &buildManager::frameLift);
    t.op("eventOpenClosePanelUpgrade", &buildManager::eventOpenClosePanelUpgrade)
        .op("eventBackGamePlay", &buildManager::eventBackGamePlay);
    t.rule([](const buildManager& m, engine::RuleReport& r) {
        // One row per building, each with a price, a production and a picture
        // for every level: the walks read them by level and never guess.
        int seen[kTypeConstructionCount] = {};
        for (size_t i = 0; i < m.listDataConstruction.size(); ++i) {
            const dataConstruction& d = m.listDataConstruction[i];
            const std::string at = "listDataConstruction/" + std::to_string(i);
            const int k = static_cast<int>(d.type);
            // The range test comes first because k indexes seen. Reporting at a count of exactly 2
            // gives one message per repeated kind, however many rows repeat it.
            if (k >= 0 && k < kTypeConstructionCount && ++seen[k] == 2)
                r.fail(at + "/type", "a second row for " + std::string(typeConstructionName(d.type)));
            if (d.maxLevel < 2) {
                r.fail(at + "/maxLevel", "must be at least 2 (a building with one level has no progress)");
                // Leaves the row before the cast below, where a negative maxLevel would become a
                // huge size and make every list look too short.
                continue;
            }
            const size_t n = static_cast<size_t>(d.maxLevel);
            // Only short lists fail: with maxLevel 4, three entries are reported and five pass.
            auto need = [&](const char* field, size_t size) {
                if (size < n)
                    r.fail(at + "/" + field, "needs an entry for each of the " + std::to_string(n) + " levels, has " +
                                                 std::to_string(size));
            };
            need("itemUpgrade", d.itemUpgrade.size());
            need("coinSpawn", d.coinSpawn.size());
            need("sprConstruction", d.sprConstruction.size());
            need("sprIconConstruction", d.sprIconConstruction.size());
            for (size_t l = 0; l < d.itemUpgrade.size(); ++l)
                if (d.itemUpgrade[l] < 0) r.fail(at + "/itemUpgrade/" + std::to_string(l), "must not be negative");
            for (size_t l = 0; l < d.coinSpawn.size(); ++l)
                if (d.coinSpawn[l] < 0 || (d.type == typeConstruction::Castle && d.coinSpawn[l] <= 0))
                    r.fail(at + "/coinSpawn/" + std::to_string(l),
                           d.type == typeConstruction::Castle
                               ? "must be positive (the castle is always built, so it sets the least production)"
                               : "must not be negative");
            // updateCoinPlus takes the storage cap from the castle's row alone, so other rows may
            // leave coinMax empty.
            if (d.type == typeConstruction::Castle) {
                need("coinMax", d.coinMax.size());
                for (size_t l = 0; l < d.coinMax.size(); ++l)
                    if (d.coinMax[l] <= 0) r.fail(at + "/coinMax/" + std::to_string(l), "must be positive");
            }
        }
        // Written as a negated range so that NaN fails too. At 1 the camera would aim a full half
        // height below the building, putting it on the top edge of the view.
        if (!(m.frameLift >= 0 && m.frameLift < 1)) r.fail("frameLift", "must be from 0 up to, not including, 1");
        engine::requireRowPerKind(r, "listDataConstruction", m.listDataConstruction, kTypeConstructionNames,
                                  [](const dataConstruction& d) { return d.type; });
    });
}

// The slot is claimed first because the coin callback below reaches the manager through it, not
// through a captured pointer.
void buildManager::awake() {
    engine::claimInstance(instance, this);
    // Each coin of a collect's flight lands on this scene's counter.
    eventAniCoint::landedInConstruction = [] {
        if (buildManager* m = buildManager::instance.get()) {
            m->updateCoinText();
            m->runSound("coin");
        }
    };
    engine::listenAsHolder(wallet::counters, instance, this, [](buildManager& m) { m.updateCoinText(); });
    updateCoinPlus();
}

// First drawing of the scene. The wallet listener redraws only the coin text, so code that changes
// the item count has to call updateItemBuild and updateIconNoti itself.
void buildManager::start() {
    loadConstruction();
    updateCoinText();
    updateIconNoti();
    updateItemBuild();
}

void buildManager::onDestroy() {
    wallet::counters.removeOwner(this);
    // Only the manager that holds the slot clears it and the coin hook; a duplicate being
    // destroyed must not disconnect the one in use.
    if (instance.get() == this) {
        instance = nullptr;
        eventAniCoint::landedInConstruction = nullptr;
    }
}

// The pointer leads into listDataConstruction, so it is good only until that list is resized.
dataConstruction* buildManager::getDataConstruction(typeConstruction type) {
    for (auto& d : listDataConstruction)
        if (d.type == type) return &d;
    return nullptr;
}

// Redraws from the stored level and changes no level itself; the flag is ignored. Without an image
// it returns early, so the model and the state line stay as they were too.
void buildManager::eventUpgradeConstruction(typeConstruction type, bool) {
    dataConstruction* d = getDataConstruction(type);
    if (!d) return;
    // levelBuild and isBuild are shared members, overwritten for each building drawn; isBuild is
    // also reused by updateCoinPlus. After loadConstruction they describe the last row that was
    // found.
    levelBuild = constructionProfile::level(type);
    isBuild = constructionProfile::isBuild(type);
    engine::Image* img = d->spriteRendererConstruction.get();
    if (!img) return;
    const engine::SpriteName spr = isBuild == 1 ? constructionProfile::atLevel(d->sprConstruction, levelBuild)
                                                : engine::SpriteName{};
    img->sprite = spr;
    engine::GameObject* model = d->modelConstruction.get();
    // An image without a sprite would draw as a plain rectangle: an unbuilt plot shows nothing.
    img->setEnabled(!spr.empty() && !model);
    if (model) showModel(*model, isBuild == 1, levelBuild);
    if (engine::Text* t = d->txtStateConstruction.get()) {
        const StateLine line = stateLine(*d, isBuild == 1, levelBuild);
        t->showText(line.id, {{"n", std::to_string(line.n)}});
    }
}

void buildManager::showModel(engine::GameObject& model, bool built, int level) {
    // A level past the models shows the top one, as the tables read their top entry.
    int top = -1;
    // Finds the top level by counting the children whose names start with "Level", which relies on
    // the names running from Level0 without gaps.
    for (size_t i = 0; i < model.transform().childCount(); ++i)
        if (model.transform().child(i)->gameObject().name().starts_with("Level")) ++top;
    // With Level0 to Level3 present, top is 3 and a stored level of 5 shows Level3. With no level
    // parts, the name falls back to Level0, which matches nothing.
    const std::string shown = built ? "Level" + std::to_string(std::clamp(level, 0, std::max(top, 0))) : "Plot";
    for (size_t i = 0; i < model.transform().childCount(); ++i) {
        engine::GameObject& part = model.transform().child(i)->gameObject();
        // Every direct child is set, so a part with any other name is switched off as well.
        part.setActive(part.name() == shown);
    }
}

// Levels are stored from 0 and shown from 1. With maxLevel 4, level 1 gives "base.state.level"
// with 2, and level 3 or above gives "base.state.max" with 4. Unbuilt, the number is the price of
// the first entry.
buildManager::StateLine buildManager::stateLine(const dataConstruction& d, bool built, int level) {
    if (!built) return {"base.state.build", constructionProfile::atLevel(d.itemUpgrade, 0)};
    const int shown = std::clamp(level, 0, std::max(d.maxLevel - 1, 0));
    return {shown >= d.maxLevel - 1 ? "base.state.max" : "base.state.level", shown + 1};
}

void buildManager::loadConstruction() {
    for (size_t i = 0; i < listDataConstruction.size(); ++i) eventUpgradeConstruction(listDataConstruction[i].type, false);
}

// Rebuilds the sum from zero, so it can be called again after any build or level change. The
// per-building members it fills are left with the last row's values.
void buildManager::updateCoinPlus() {
    coinPlus = 0;
    for (const auto& d : listDataConstruction) {
        levelConstructionUpgrade = constructionProfile::level(d.type);
        isBuild = constructionProfile::isBuild(d.type);
        // The cap is read whether or not the castle counts as built, while the rate below takes in
        // built buildings only. Built rows giving 2 and 3 beside an unbuilt one giving 5 make
        // coinPlus 5.
        if (d.type == typeConstruction::Castle)
            coinMax = static_cast<float>(constructionProfile::atLevel(d.coinMax, levelConstructionUpgrade));
        coinPlusOneConstruction = constructionProfile::atLevel(d.coinSpawn, levelConstructionUpgrade);
        if (isBuild == 1) coinPlus += static_cast<float>(coinPlusOneConstruction);
    }
}

int buildManager::minUpgrade() { return constructionProfile::cheapestNextStep(listDataConstruction); }

// The icon reflects the levels and item count at the time of the call; it does not follow later
// changes.
void buildManager::updateIconNoti() {
    if (engine::GameObject* icon = iconNoti.get())
        icon->setActive(constructionProfile::canAffordAStep(minUpgrade(), infoPlayer::countItemBuild));
}

void buildManager::updateCoinText() {
    if (engine::Text* t = coinText.get()) t->setText(std::to_string(infoPlayer::cointPlayer));
}

void buildManager::updateItemBuild() {
    const std::string n = std::to_string(infoPlayer::countItemBuild);
    if (engine::Text* t = txtItemBuild.get()) t->setText(n);
    if (engine::Text* t = txtItemBuild2.get()) t->setText(n);
}

void buildManager::moveCamera(typeConstruction type) { startCoroutine(setPosCamera(type)); }

// Everything needed from the building's row is copied into target and effect before the first
// wait, so later frames touch only the manager and the camera, both held by Refs.
engine::Routine buildManager::setPosCamera(typeConstruction type) {
    engine::Ref<buildManager> self(this);
    dataConstruction* d = getDataConstruction(type);
    engine::Camera* cam = engine::Camera::main(world());
    if (!d || !cam || !d->spriteRendererConstruction) co_return;
    engine::Ref<engine::Camera> camera(cam);
    engine::Transform& spr = d->spriteRendererConstruction->transform();
    // Aiming below the building raises it in the view: at y 5 with frameLift 0.25 and a half
    // height of 8, the camera goes to y 3 and the building sits 2 units above the centre. The
    // camera's own z is kept.
    const engine::Vec3 target(spr.position().x, spr.position().y - frameLift * cam->orthographicSize,
                              cam->transform().position().z);
    // The effect plays at the first child when there is one, otherwise at the building itself.
    engine::Vec3 effect = spr.position();
    if (spr.childCount() > 0) effect = spr.child(0)->position();
    for (;;) {
        // Either object may be destroyed during the wait at the end of the loop, so both are
        // tested before each use.
        if (!self || !camera) co_return;
        engine::Transform& ct = camera->transform();
        ZoomInZoomOut* zoom = ZoomInZoomOut::instance.get();
        // Clamped anew each frame, and arrival is measured against the clamped goal. Measured
        // against target, a building near the edge might never count as reached and the loop would
        // not end.
        const engine::Vec3 goal = zoom ? zoom->clampCamera(target) : target;
        const engine::Vec3 now = ct.position();
        // Covers a fifth of the remaining distance per frame. From 10 units away that leaves 8,
        // then 6.4, and falls below the 0.1 limit on the 21st step; a limit is needed because the
        // distance only shrinks towards zero.
        ct.setPosition(now + (goal - now) * 0.2f);
        engine::Log::info("MOVE");
        const engine::Vec3 p = ct.position();
        if (std::hypot(p.x - goal.x, p.y - goal.y) < 0.1f) {
            if (hightLightBuild* fx = hightLightBuild::instance.get()) {
                runSound("build");
                // At the mark's depth, so the smoke shows in front of the models; a
                // second later, to whichever manager the scene has then.
                fx->runHightLightBuild1(
                    effect,
                    [type] {
                        if (buildManager* m = instance.get()) m->eventUpgradeConstruction(type, true);
                    },
                    [] {
                        if (buildManager* m = instance.get()) m->runSound("buildFinish");
                    });
            }
            else
                eventUpgradeConstruction(type, true); // no effect in the scene: show the new picture at once
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// Opening grows the pop-up from its present scale to 1; closing hides it at once and puts it back
// to 0.7, the size the next opening grows from.
void buildManager::eventOpenClosePanelUpgrade(bool isOpen) {
    if (isOpen) {
        if (engine::GameObject* p = panelUpgrade.get()) p->setActive(true);
        if (engine::GameObject* p = popupUpgrade.get())
            engine::Tween::scaleTo(p->transform(), 1.0f, 1.0f).setEase(engine::Ease::OutBack);
        setupUI(true);
        isOpenPupupUpgrade = true;
    } else {
        if (engine::GameObject* p = panelUpgrade.get()) p->setActive(false);
        if (engine::GameObject* p = popupUpgrade.get()) {
            // A growth still running would overwrite the 0.7 set on the next line.
            engine::Tween::killTweensOf(p->transform());
            p->transform().setLocalScale(engine::Vec3(0.7f));
        }
        setupUI(false);
        isOpenPupupUpgrade = false;
    }
    runSound("click");
}

// Swaps the titles: those going away drop to zero scale at once, while those coming in grow over
// half a second. The back button goes with the first title, so it is gone while the pop-up is
// open.
void buildManager::setupUI(bool isOpen) {
    auto zero = [](const engine::Ref<engine::GameObject>& o) {
        if (engine::GameObject* g = o.get()) {
            engine::Tween::killTweensOf(g->transform());
            g->transform().setLocalScale(engine::Vec3(0.0f));
        }
    };
    auto grow = [](const engine::Ref<engine::GameObject>& o) {
        if (engine::GameObject* g = o.get()) engine::Tween::scaleTo(g->transform(), 1.0f, 0.5f).setEase(engine::Ease::OutBack);
    };
    if (isOpen) {
        zero(titleItemBuild1);
        zero(btnBack);
        grow(titleItemBuild2);
    } else {
        zero(titleItemBuild2);
        grow(titleItemBuild1);
        grow(btnBack);
    }
}

// The castle's backScene runs before the loading animation starts. That animation is a coroutine
// of the loading component, so it does not depend on this manager to run it.
void buildManager::eventBackGamePlay() {
    runSound("click");
    if (buildCastle* c = buildCastle::instance.get()) c->backScene();
    if (engine::GameObject* p = panelLoadingGame.get()) p->setActive(true);
    if (eventLoadingInGame* loading = eventLoadingInGame::instance.get())
        loading->startCoroutine(loading->runAniLoading(false, true));
    else
        engine::Log::error("buildManager: no loading panel (eventLoadingInGame) in the scene");
}

// Picks a player and records it as the newest start, so runSound must call play() on it right
// after. Returns null only when no player is set.
engine::AudioSource* buildManager::freePlayer() {
    std::vector<engine::AudioSource*> players;
    if (auto* a = audioSource.get()) players.push_back(a);
    for (auto& r : audioSourcesMore)
        if (auto* a = r.get()) players.push_back(a);
    if (players.empty()) return nullptr;
    // Forget players that fell silent or are gone.
    std::erase_if(m_byAge, [&](engine::AudioSource* a) {
        // The lookup must come before isPlaying(): m_byAge holds raw pointers, and one that is no
        // longer in the list may not be dereferenced.
        return std::find(players.begin(), players.end(), a) == players.end() || !a->isPlaying();
    });
    engine::AudioSource* pick = nullptr;
    for (auto* a : players)
        if (!a->isPlaying()) {
            pick = a;
            break;
        }
    // With A started before B and both busy, A is cut off and the order becomes B, A. The list can
    // be empty here if the busy players were started elsewhere; then the first one is taken.
    if (!pick) pick = m_byAge.empty() ? players.front() : m_byAge.front();
    std::erase(m_byAge, pick);
    m_byAge.push_back(pick);
    return pick;
}

void buildManager::runSound(std::string nameSound) {
    const engine::ClipName* clip = nameSound == "coin"          ? &audioClipCoin
                                   : nameSound == "build"       ? &audioClipBuild
                                   : nameSound == "buildFinish" ? &audioClipBuildFinish
                                   : nameSound == "click"       ? &audioClipClick
                                   : nameSound == "getCoin"     ? &audioClipGetCoin
                                                                : nullptr;
    // Remembered before a player is sought, so the name counts as the last clip even when nothing
    // can play it.
    if (clip) m_lastClip = *clip;
    engine::AudioSource* src = freePlayer();
    if (!src) return;
    if (!m_lastClip.empty()) src->setClip(m_lastClip);
    src->play();
}
