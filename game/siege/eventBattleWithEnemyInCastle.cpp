/*
 * Decides the castle battle with two pools of hit points, one per side, instead of single fights.
 * startBattle schedules waitBattleAllyWithEnemy, which fills each pool with hit points per head
 * times heads and starts two repeating steps. Each step drains its own side's pool and kills
 * randomly drawn members until the heads match the points left. The child counts of the two
 * holders are the live numbers, and m_run ties the battle to the run it began in, so a step that
 * finds another run cancels both.
 */
#include "game/siege/eventBattleWithEnemyInCastle.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/allyPlayer.h"
#include "game/combat/bossManager.h"
#include "game/combat/enemyCastle.h"
#include "game/combat/playerManager.h"
#include "game/core/infoBoss.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPower.h"
#include "game/run/GameManager.h"
#include "game/run/eventHomVang.h"
#include "game/siege/castleManager.h"

namespace {

// These strings are the keys for invoke, cancelInvoke and isInvoking; starting and cancelling a
// step must use the same one.
constexpr const char* kWait = "waitBattleAllyWithEnemy";
constexpr const char* kAlly = "countDownBattleAlly";
constexpr const char* kEnemy = "countDownBattleEnemy";
// Each side is drained ten times a second, so the losses are amounts per tenth of a second.
constexpr double kTick = 0.1;

engine::GameObject* crowdHolder() {
    GameManager* run = GameManager::instancerManager.get();
    return run ? run->parentAllPlayer.get() : nullptr;
}

engine::GameObject* defenderHolder() {
    castleManager* castle = castleManager::instance.get();
    return castle ? castle->posSpawn.get() : nullptr;
}

// A missing holder counts as 0, which endIfOver treats as an empty side.
int childCount(engine::GameObject* o) { return o ? static_cast<int>(o->transform().childCount()) : 0; }

// The defenders' balance row and level for the level's kind of opponent.
character enemyKind(typeBoss boss, int& level) {
    switch (boss) {
    case typeBoss::Bazoka: level = infoBoss::levelUpHPBossBazoka; return character::BossBazoka;
    case typeBoss::Gatling: level = infoBoss::levelUpHPBossGatling; return character::BossGatling;
    case typeBoss::Boom: level = infoBoss::levelUpHPBossBoom; return character::BossBoom;
    case typeBoss::Witch: level = infoBoss::levelUpHPBossWitch; return character::BossWitch;
    case typeBoss::Archer: level = infoBoss::levelUpHPBossArcher; return character::BossArcher;
    case typeBoss::Enemy: break;
    }
    // Reached for Enemy and for a value outside the enumeration, so level is set on every path.
    level = infoPlayer::levelUpHPEnemy;
    return character::EnemyCastle;
}

// A member whose death routine is missing still leaves its side, so the
// count the next pick reads is the live one.
void leave(engine::GameObject& member) {
    GameManager* run = GameManager::instancerManager.get();
    engine::GameObject* dead = run ? run->playerDied.get() : nullptr;
    if (dead) member.transform().setParent(&dead->transform());
    member.setActive(false);
}

} // namespace

void eventBattleWithEnemyInCastle::describe(engine::TypeBuilder<eventBattleWithEnemyInCastle>& t) {
    t.op("startBattle", &eventBattleWithEnemyInCastle::startBattle)
        .op("waitBattleAllyWithEnemy", &eventBattleWithEnemyInCastle::waitBattleAllyWithEnemy)
        .op("countDownBattleAlly", &eventBattleWithEnemyInCastle::countDownBattleAlly)
        .op("countDownBattleEnemy", &eventBattleWithEnemyInCastle::countDownBattleEnemy);
}

void eventBattleWithEnemyInCastle::start() { engine::claimInstance(instacne, this); }

void eventBattleWithEnemyInCastle::startBattle() {
    if (eventHomVang::instance.get()) return;
    // A battle of a level left behind never reaches the new one.
    cancelInvoke(kWait);
    cancelSteps();
    m_run = GameManager::instancerManager;
    const GameManager* run = m_run.get();
    // One second on top of the set-up time: a timeSetUpBattle of 2 gives 3 s. Without a run it is
    // 1 s, and the callback then returns at once because m_run is null.
    const double delay = (run ? run->timeSetUpBattle : 0.0f) + 1.0;
    invoke(kWait, delay, [this] { waitBattleAllyWithEnemy(); });
}

// Heads a pool still supports, with both values cut to whole numbers first: pool 35.7 at 10.9 a
// head is 35 / 10 = 3. Less than one point a head gives 0 and avoids dividing by zero. A pool well
// below zero gives a negative result (-15 / 10 = -1), which is why callers clamp it.
int eventBattleWithEnemyInCastle::aliveOf(float pool, float one) {
    const int whole = static_cast<int>(one);
    if (whole == 0) return 0;
    return static_cast<int>(pool) / whole;
}

void eventBattleWithEnemyInCastle::waitBattleAllyWithEnemy() {
    // The run may have been replaced or destroyed during the delay; then no pool is filled and no
    // step starts.
    if (m_run.get() != GameManager::instancerManager.get() || !m_run.get()) return;
    const infoPower* power = infoPower::instance.get();
    const GameManager* run = m_run.get();
    if (const info* p = power ? power->getByType(character::Player) : nullptr)
        hpOneAlly = infoPower::hitPoints(*p, infoPlayer::levelUpHP);
    else
        hpOneAlly = 0;
    // Twelve members at 10 points each make a pool of 120. Without a balance row the points per
    // head are 0, and so is the pool.
    allHpAlly = saveHpAlly = hpOneAlly * static_cast<float>(childCount(crowdHolder()));
    countAllyDie = 0;
    countEnemyDie = 0;
    invokeRepeating(kAlly, 0.0, kTick, [this] { countDownBattleAlly(); });
    invokeRepeating(kEnemy, 0.0, kTick, [this] { countDownBattleEnemy(); });
    int level = 0;
    const character kind = enemyKind(run->typeBoss, level);
    if (const info* k = power ? power->getByType(kind) : nullptr)
        hpOneEnemy = infoPower::hitPoints(*k, level);
    else
        hpOneEnemy = 0;
    // saveHpBoss keeps the full value as the divisor for the boss's health bar.
    allHpEnemy = saveHpBoss = hpOneEnemy * static_cast<float>(childCount(defenderHolder()));
}

int eventBattleWithEnemyInCastle::lossAlly() const {
    const infoPower* power = infoPower::instance.get();
    const GameManager* run = m_run.get();
    if (!power) return 0;
    // The crowd loses by a different rule against a boss; the defenders' loss below uses the
    // normal rule for both kinds.
    const bool boss = run && run->typeBoss != typeBoss::Enemy;
    return boss ? power->bossLoss(infoPlayer::levelMinusHp) : power->normalLoss(infoPlayer::levelMinusHp);
}

int eventBattleWithEnemyInCastle::lossEnemy() const {
    const infoPower* power = infoPower::instance.get();
    return power ? power->normalLoss(infoPlayer::levelMinusHp) : 0;
}

// Stays false during the set-up delay, since only the two draining steps count.
bool eventBattleWithEnemyInCastle::running() const {
    if (!m_run.get() || m_run.get() != GameManager::instancerManager.get()) return false;
    return isInvoking(kAlly) || isInvoking(kEnemy);
}

void eventBattleWithEnemyInCastle::cancelSteps() {
    cancelInvoke(kAlly);
    cancelInvoke(kEnemy);
}

// Does more than answer: when the run has changed or gone it also cancels both steps, so callers
// only have to return.
bool eventBattleWithEnemyInCastle::stale() {
    if (m_run.get() && m_run.get() == GameManager::instancerManager.get()) return false;
    cancelSteps();
    return true;
}

// Ends the battle as soon as either side has no heads. The crowd's win action fires only if at
// least one member is left, so two empty sides are not a win. Both steps are cancelled whichever
// of them noticed.
bool eventBattleWithEnemyInCastle::endIfOver() {
    const int c = childCount(crowdHolder());
    const int e = childCount(defenderHolder());
    if (c >= 1 && e >= 1) return false;
    if (c >= 1)
        if (playerManager* player = playerManager::instance.get()) player->actionAniWin.invoke();
    cancelSteps();
    return true;
}

void eventBattleWithEnemyInCastle::countDownBattleAlly() {
    if (stale()) return;
    allHpAlly -= static_cast<float>(lossAlly());
    if (endIfOver()) return;
    engine::GameObject* crowd = crowdHolder();
    const int c = childCount(crowd);
    const int alive = aliveOf(allHpAlly, hpOneAlly);
    countAllyDie = 0;
    if (alive >= c) return;
    // The last members hold on until the pool is empty.
    if (alive > 0 || allHpAlly <= 0) countAllyDie = c - std::max(alive, 0);
    for (; countAllyDie > 0; --countAllyDie) {
        // Counted again on each pass because every death takes a child away, and an index drawn
        // from the old count could lie past the end.
        const int n = childCount(crowd);
        if (n == 0) break;
        engine::GameObject& member =
            crowd->transform().child(static_cast<size_t>(world().random().range(0, n)))->gameObject();
        // The player is one of the children and can be drawn like an ally, so both kinds are
        // tried.
        if (auto* player = member.getComponent<playerManager>())
            player->eventDied();
        else if (auto* ally = member.getComponent<allyPlayer>())
            ally->eventDied();
        else
            leave(member);
        if (childCount(crowd) == n) leave(member);
    }
    countAllyDie = 0;
}

void eventBattleWithEnemyInCastle::countDownBattleEnemy() {
    if (stale()) return;
    allHpEnemy -= static_cast<float>(lossEnemy());
    if (bossManager* boss = bossManager::instance.get()) {
        // Rounded up, so 0.4 points still read as 1 and 0 appears only when the pool is empty.
        if (auto* txt = boss->txtHp.get())
            txt->text = allHpEnemy > 0 ? std::to_string(static_cast<long long>(std::ceil(allHpEnemy))) : "0";
        if (auto* bar = boss->imgBarHp.get()) bar->setFillAmount(saveHpBoss > 0 ? allHpEnemy / saveHpBoss : 0.0f);
    }
    if (endIfOver()) return;
    engine::GameObject* spawn = defenderHolder();
    const int e = childCount(spawn);
    const int alive = aliveOf(allHpEnemy, hpOneEnemy);
    countEnemyDie = 0;
    if (alive >= e) return;
    // m_run is not null here, because stale has just returned false.
    const bool bossLevel = m_run.get()->typeBoss != typeBoss::Enemy;
    // A boss dies only when its pool is empty.
    if (bossLevel && allHpEnemy > 0) return;
    // Ordinary defenders do not hold on as the crowd does: with 7 points left at 10 a head, alive
    // is 0 and all that remain die now. For a boss level this line is reached only with an empty
    // pool, so everyone under the spawn goes.
    countEnemyDie = e - std::max(alive, 0);
    for (; countEnemyDie > 0; --countEnemyDie) {
        const int n = childCount(spawn);
        if (n == 0) break;
        engine::GameObject& member =
            spawn->transform().child(static_cast<size_t>(world().random().range(0, n)))->gameObject();
        bossManager* boss = bossLevel ? member.getComponent<bossManager>() : nullptr;
        enemyCastle* defender = bossLevel ? nullptr : member.getComponent<enemyCastle>();
        if (boss)
            boss->eventDied();
        else if (defender)
            defender->eventDied();
        else
            leave(member);
        // A death routine that leaves the member where it is must not stall the loop.
        if (childCount(spawn) == n) leave(member);
    }
    countEnemyDie = 0;
}
