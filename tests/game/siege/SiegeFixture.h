#pragma once
// The run scene with a castle before the crowd: the castle's defender holder,
// the battle's pooled hit points, and a crowd of the player and allies.
#include <string>
#include <vector>

#include "game/CombatFixture.h"
#include "game/core/infoBoss.h"
#include "game/siege/castleManager.h"
#include "game/siege/eventBattleWithEnemyInCastle.h"

class SiegeFixture : public CombatFixture {
public:
    castleManager* castle = nullptr;
    engine::GameObject* spawn = nullptr;
    eventBattleWithEnemyInCastle* battle = nullptr;
    int wins = 0; // actionAniWin invocations

    void SetUp() override {
        CombatFixture::SetUp();
        buildPanels();
        panels->showHidePanel(panelType::PanelPlayGame);
        auto* b = w().createObject("battle");
        battle = b->addComponent<eventBattleWithEnemyInCastle>();
        auto* c = inactive("castle", levelRoot);
        castle = c->addComponent<castleManager>();
        spawn = w().createObject("spawn", &c->transform());
        castle->posSpawn = spawn;
        c->setActive(true);
        player->actionAniWin.add([this] { ++wins; });
        run->timeSetUpBattle = 0;
        frames(1);
    }

    // Balance rows with no growth unless asked: a member and a defender of `hp`.
    void balance(float hpAlly, float hpEnemy, int drain, int bossDrain = 0, float bossHp = 0) {
        power->listInfoPower = {
            info{character::Player, 0, hpAlly, 0, 0, 0, 0},
            info{character::EnemyCastle, 0, hpEnemy, 0, 0, 0, 0},
            info{character::BossBazoka, 0, bossHp, 0, 0, 0, 0},
        };
        power->hpMinusBase = drain;
        power->ratioHpMinus = 100;
        power->hpBoosMinusBase = bossDrain;
        power->ratioBossHpMinus = 100;
    }
    void crowdOf(int n) {
        for (int i = 1; i < n; ++i) joined({0.5f * static_cast<float>(i), 0, 0});
    }
    // Plain defenders: the battle moves a member without a death routine to the dead holder itself.
    void defendersOf(int n) {
        for (int i = 0; i < n; ++i) w().createObject("defender" + std::to_string(i), &spawn->transform());
    }
    int c() const { return static_cast<int>(crowd->transform().childCount()); }
    int e() const { return static_cast<int>(spawn->transform().childCount()); }

    // Frames until both steps have run once more (or `limit` frames).
    bool tick(int limit = 30) {
        const float a = battle->allHpAlly, b = battle->allHpEnemy;
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (battle->allHpAlly != a || battle->allHpEnemy != b) return true;
        }
        return false;
    }
    bool ticking() const { return battle->isInvoking("countDownBattleAlly") || battle->isInvoking("countDownBattleEnemy"); }
    // Starts the battle and runs its first tick.
    void begin() {
        battle->startBattle();
        for (int i = 0; i < 120 && !ticking(); ++i) frames(1);
        tick();
    }
};
