/*
 * Draws the siege's balance of power by polling the battle each frame after the updates. A small
 * state machine goes from Hidden to Running when the battle's steps run, to Ended when they stop,
 * and back to Hidden after a hold. The numbers come from the hit point pools, while the bar
 * compares only what the members still up can account for, so the two can move differently.
 * Nothing here changes the battle.
 */
#include "game/siege/siegeBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/infoPalette.h"
#include "game/run/GameManager.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"

namespace {

int membersOf(engine::GameObject* holder) { return holder ? static_cast<int>(holder->transform().childCount()) : 0; }

// A side with no member left shows 0, whatever its pool still holds (ordinary
// defenders all fall once their pool is below one of them).
float strengthOf(float pool, int members) { return members > 0 ? std::max(pool, 0.0f) : 0.0f; }

// Rounds up so that a living side never reads 0: a pool of 0.2 shows 1.
long long shownNumber(float v) { return v > 0 ? static_cast<long long>(std::ceil(v)) : 0; }

} // namespace

void siegeBar::describe(engine::TypeBuilder<siegeBar>& t) {
    t.field("frame", &siegeBar::frame)
        .field("imgAlly", &siegeBar::imgAlly)
        .field("imgCastle", &siegeBar::imgCastle)
        .field("knob", &siegeBar::knob)
        .field("txtHpAlly", &siegeBar::txtHpAlly)
        .field("txtHpEnemy", &siegeBar::txtHpEnemy)
        .field("txtNameEnemy", &siegeBar::txtNameEnemy)
        .field("nameCastle", &siegeBar::nameCastle)
        .field("nameBoss", &siegeBar::nameBoss)
        .field("timeHoldEnd", &siegeBar::timeHoldEnd);
}

void siegeBar::awake() { engine::claimInstance(instance, this); }

void siegeBar::start() { hide(); }

bool siegeBar::shown() const {
    const engine::GameObject* f = frame.get();
    return f && f->activeSelf();
}

float siegeBar::standing(float pool, int members, float one) {
    if (members <= 0 || pool <= 0) return 0;
    // The pool caps the product: 3 members at 10 each stand for 30 when the pool is 40, but for 25
    // when it is 25. A negative `one` counts as 0.
    return std::min(static_cast<float>(members) * std::max(one, 0.0f), pool);
}

float siegeBar::shareOf(float ally, float enemy) {
    ally = std::max(ally, 0.0f);
    enemy = std::max(enemy, 0.0f);
    const float sum = ally + enemy;
    // 30 against 10 gives 0.75. The zero case avoids dividing 0 by 0 and leaves the bar centred.
    return sum > 0 ? ally / sum : 0.5f;
}

void siegeBar::paint() {
    // Recorded before the early return below, so a missing row costs one attempt per palette
    // revision, not one every frame.
    m_paintedRevision = infoPalette::revision;
    const infoPalette* table = infoPalette::instance.get();
    const dataPalette* row = table ? table->row(infoPalette::shownPalette()) : nullptr;
    if (!row) return; // no table: the prefab's own colours
    if (auto* img = imgAlly.get()) img->color = row->barCrowd;
    if (auto* img = imgCastle.get()) img->color = row->barCastle;
}

void siegeBar::lateUpdate() {
    // A palette chosen mid-siege shows at once.
    if (m_paintedRevision != infoPalette::revision) paint();
    const eventBattleWithEnemyInCastle* battle = eventBattleWithEnemyInCastle::instacne.get();
    GameManager* run = GameManager::instancerManager.get();
    // Compares the current manager with the one taken in show(). This comes before the running
    // check so that a new level's battle is not drawn into the old level's display; it opens
    // afresh on a later frame.
    if (m_state != State::Hidden && (!battle || !run || run != m_run.get())) {
        hide(); // the level was left
        return;
    }
    const bool running = battle && battle->running();
    if (running) {
        // show() must precede redraw(): it sets m_run, through which the crowd is counted, and
        // clears the remembered numbers. A battle starting during the end hold also passes through
        // here.
        if (m_state != State::Running) show();
        redraw(*battle);
    } else if (m_state == State::Running) {
        redraw(*battle); // the last step's figures stay up a moment
        m_state = State::Ended;
        // Ending at 10.0 s with a hold of 1.5 hides the frame at 11.5 s. The tiny tolerance in the
        // check below absorbs rounding in that comparison.
        m_hideAt = world().time() + static_cast<double>(timeHoldEnd);
    } else if (m_state == State::Ended && world().time() + 1e-7 >= m_hideAt) {
        hide();
    }
}

void siegeBar::show() {
    m_state = State::Running;
    m_run = GameManager::instancerManager;
    // shownNumber() never returns -1, so the first redraw writes both texts even when a value is
    // 0.
    m_shownAlly = m_shownEnemy = -1;
    const GameManager* run = m_run.get();
    if (auto* name = txtNameEnemy.get())
        name->showText(run && run->typeBoss != typeBoss::Enemy ? nameBoss.name : nameCastle.name);
    if (engine::GameObject* f = frame.get()) {
        f->setActive(true);
        auto& t = f->transform();
        // An earlier scale tween must be gone before the scale is set, or it would go on
        // overwriting it.
        engine::Tween::killTweensOf(t);
        t.setLocalScale(engine::Vec3(0.85f));
        engine::Tween::scaleTo(t, 1.0f, accessibility::tweenSeconds(0.3f)).setEase(engine::Ease::OutBack);
    }
}

void siegeBar::hide() {
    m_state = State::Hidden;
    m_run = nullptr;
    if (engine::GameObject* f = frame.get()) {
        engine::Tween::killTweensOf(f->transform());
        // A killed tween leaves the scale wherever it had got to, so full size is restored here.
        f->transform().setLocalScale(engine::Vec3(1.0f));
        f->setActive(false);
    }
}

void siegeBar::redraw(const eventBattleWithEnemyInCastle& battle) {
    const GameManager* run = m_run.get();
    const castleManager* castle = castleManager::instance.get();
    const int allies = membersOf(run ? run->parentAllPlayer.get() : nullptr);
    const int defenders = membersOf(castle ? castle->posSpawn.get() : nullptr);
    const float ally = strengthOf(battle.allHpAlly, allies);
    const float enemy = strengthOf(battle.allHpEnemy, defenders);
    // The bar uses standing strength, not the pools printed as text. With a crowd pool of 45 and 4
    // members up at 10 each, the text shows 45 while the bar counts 40.
    const float share = shareOf(standing(battle.allHpAlly, allies, battle.hpOneAlly),
                                standing(battle.allHpEnemy, defenders, battle.hpOneEnemy));
    if (auto* fill = imgAlly.get()) fill->setFillAmount(share);
    // Both anchors share one point, so the knob sits at that fraction of its parent's width: 0.75
    // is three quarters across, at mid height.
    if (auto* k = knob.get()) k->setAnchors({share, 0.5f}, {share, 0.5f});
    // The text is rebuilt only when the rounded number changes, not on every frame of the siege.
    if (auto* t = txtHpAlly.get(); t && shownNumber(ally) != m_shownAlly) {
        m_shownAlly = shownNumber(ally);
        t->text = std::to_string(m_shownAlly);
    }
    if (auto* t = txtHpEnemy.get(); t && shownNumber(enemy) != m_shownEnemy) {
        m_shownEnemy = shownNumber(enemy);
        t->text = std::to_string(m_shownEnemy);
    }
}
