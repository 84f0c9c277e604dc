/*
 * Runs a castle boss from its setup to the reward for its death. start() takes the boss kind from
 * the castle table's row, and that kind then selects the hit point balance and the animation
 * triggers used by the later steps. moveSetUpBattle() walks the boss to its slot and starts the
 * shooting clip on arrival, while update() watches for a lost run and starts the dance.
 * eventDied() and, two seconds later, waitDied() take the boss out of the battle and pay out the
 * build item. Until start() has run the kind is Enemy, which has no triggers.
 */
#include "game/combat/bossManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SingleInstance.h"
#include "engine/tween/Tween.h"
#include "engine/view/Camera.h"
#include "game/construction/dataPriceUpgrade.h"
#include "game/core/Profile.h"
#include "game/core/infoBoss.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPower.h"
#include "game/run/GameManager.h"
#include "game/run/eventLoadLevel.h"
#include "game/siege/infoEnemyCastle.h"

namespace {

// The animation triggers of each boss kind; Enemy has none.
struct BossTriggers {
    const char* idle; // null: the kind starts in its default pose
    const char* run;
    const char* shoot;
    const char* dance;
};

// Rows begin at enum value 1, so value 1 reads row 0 and value 5 reads row 4; anything outside
// gives null. The table is static, so a tween callback may keep the returned pointer.
const BossTriggers* triggersOf(typeBoss kind) {
    static constexpr BossTriggers kRows[] = {
        {"idelBazoka", "runBazoka", "shootBazoka", "danceBazoka"},
        {"idelGatling", "runGatling", "shootGatling", "danceGatling"},
        {nullptr, "runBoom", "shootBoom", "danceBoom"},
        {nullptr, "runWitch", "shootWitch", "danceWitch"},
        {nullptr, "runArcher", "shootArcher", "danceArcher"},
    };
    const int i = static_cast<int>(kind) - 1;
    return i >= 0 && i < 5 ? &kRows[i] : nullptr;
}

// The balance row and the stored level of a boss kind.
bool balanceOf(typeBoss kind, character& row, int*& level) {
    switch (kind) {
    case typeBoss::Bazoka: row = character::BossBazoka; level = &infoBoss::levelUpHPBossBazoka; return true;
    case typeBoss::Gatling: row = character::BossGatling; level = &infoBoss::levelUpHPBossGatling; return true;
    case typeBoss::Boom: row = character::BossBoom; level = &infoBoss::levelUpHPBossBoom; return true;
    case typeBoss::Witch: row = character::BossWitch; level = &infoBoss::levelUpHPBossWitch; return true;
    case typeBoss::Archer: row = character::BossArcher; level = &infoBoss::levelUpHPBossArcher; return true;
    case typeBoss::Enemy: break;
    }
    return false;
}

// The boss kind of the level now built, from the castle table's row.
typeBoss levelBoss() {
    infoEnemyCastle* table = infoEnemyCastle::instance.get();
    const dataEnemyCastle* row = table ? table->currentRow() : nullptr;
    return row ? row->boss : typeBoss::Enemy;
}

} // namespace

void bossManager::describe(engine::TypeBuilder<bossManager>& t) {
    t.field("aniBoss", &bossManager::aniBoss)
        .field("shooting", &bossManager::shooting)
        .field("hp", &bossManager::hp)
        .field("rateHp", &bossManager::rateHp)
        .field("isWin", &bossManager::isWin)
        .field("canvasBoss", &bossManager::canvasBoss)
        .field("txtHp", &bossManager::txtHp)
        .field("imgBarHp", &bossManager::imgBarHp)
        .field("fxWitch", &bossManager::fxWitch);
    t.op("eventDied", &bossManager::eventDied).op("winAni", &bossManager::winAni);
}

// Examples: 2.5 gives "2", 3.5 gives "4", and -0.3 gives "0". The buffer holds the largest finite
// float, which has 39 digits.
std::string bossManager::hpText(float value) {
    // rint rounds in the default mode: to nearest, halves to even.
    const double whole = std::rint(static_cast<double>(value)) + 0.0; // + 0.0: no "-0"
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    return buf;
}

void bossManager::start() {
    engine::claimInstance(instance, this);
    if (engine::Canvas* canvas = canvasBoss.get()) canvas->worldCamera = engine::Camera::main(world());
    m_kind = levelBoss();
    character row{};
    int* level = nullptr;
    // If the kind has no balance row or the power table is absent, hp, rateHp and the label keep
    // the values they already had.
    if (balanceOf(m_kind, row, level)) {
        infoPower* power = infoPower::instance.get();
        const info* stats = power ? power->getByType(row) : nullptr;
        if (stats) {
            rateHp = stats->rateLevelUpHp;
            // The bonus is linear in the level, not compounded: base 200, rate 10 and level 3 give
            // 200 + 200 * 0.1 * 3 = 260.
            hp = stats->hpBase + stats->hpBase * (rateHp / 100.0f) * static_cast<float>(*level);
            if (engine::Text* t = txtHp.get()) t->text = hpText(hp);
        }
    }
    if (const BossTriggers* tr = triggersOf(m_kind))
        if (tr->idle)
            if (auto* a = aniBoss.get()) a->setTrigger(tr->idle);
}

// Polls every frame; the isWin guard in winAni() keeps the dance trigger from being set again on
// each one.
void bossManager::update() {
    GameManager* run = GameManager::instancerManager.get();
    if (run && run->isEnemyWin) winAni();
}

void bossManager::winAni() {
    if (isWin) return;
    isWin = true;
    if (const BossTriggers* tr = triggersOf(m_kind))
        if (auto* a = aniBoss.get()) a->setTrigger(tr->dance);
}

void bossManager::moveSetUpBattle(engine::Vec3 posBattle) {
    const BossTriggers* tr = triggersOf(m_kind);
    if (tr)
        if (auto* a = aniBoss.get()) a->setTrigger(tr->run);
    GameManager* run = GameManager::instancerManager.get();
    const float seconds = run ? run->timeSetUpBattle : 0.0f;
    // The walk may outlast the boss, so the callback goes through a Ref and also checks m_died: a
    // boss killed on the way must not start shooting over its death animation.
    engine::Ref<bossManager> self = this;
    engine::Tween::moveTo(transform(), posBattle, seconds).onComplete([self, tr] {
        bossManager* b = self.get();
        if (!b || b->m_died) return;
        if (tr)
            if (auto* a = b->aniBoss.get()) a->setTrigger(tr->shoot);
        if (b->m_kind == typeBoss::Witch)
            if (auto* fx = b->fxWitch.get()) fx->setActive(true);
    });
}

// The canvas is hidden only if it sits on another object, because deactivating the boss's own
// object would cut off the death animation. Moving the boss under playerDied takes it out of the
// spawn holder at once, so crowdMoves::battleCastle no longer counts it as a target while the body
// is still visible.
void bossManager::eventDied() {
    // One death, one build item: a second call changes nothing.
    if (m_died) return;
    m_died = true;
    // A "0" over a falling body reads as a bug: the tag goes with the life.
    if (engine::Canvas* tag = canvasBoss.get())
        if (&tag->gameObject() != &gameObject()) tag->gameObject().setActive(false);
    if (auto* a = aniBoss.get()) a->setTrigger("died");
    if (GameManager* run = GameManager::instancerManager.get())
        if (auto* dead = run->playerDied.get()) transform().setParent(&dead->transform());
    invoke("waitDied", 2.0, [this] { waitDied(); });
}

// The count is raised before the item is shown, so code that reads it as the item is enabled finds
// the new total.
void bossManager::waitDied() {
    gameObject().setActive(false);
    if (dataPriceUpgrade* prices = dataPriceUpgrade::instance.get())
        profile::add(infoPlayer::countItemBuild, prices->countItemBuildOneSpawn);
    if (eventLoadLevel* loader = eventLoadLevel::instance.get())
        if (engine::GameObject* item = loader->itemBuaBoss.get()) item->setActive(true);
}
