#pragma once
// The combat scene with an enemy castle at z = 50 whose table row chooses who
// guards it, the build-item drop, the building prices and the run screen's
// build-item counter.
#include "engine/particles/ParticleEmitter.h"
#include "game/CombatFixture.h"
#include "game/combat/aniBuaRoiBoss.h"
#include "game/combat/bossManager.h"
#include "game/combat/enemyCastle.h"
#include "game/combat/eventShootingBoss.h"
#include "game/construction/dataPriceUpgrade.h"
#include "game/core/infoBoss.h"
#include "game/run/eventLoadLevel.h"
#include "game/siege/infoEnemyCastle.h"

class CastleFixture : public CombatFixture {
public:
    infoEnemyCastle* table = nullptr;
    castleManager* castle = nullptr;
    engine::GameObject* spawn = nullptr;
    engine::GameObject* itemDrop = nullptr;
    engine::Text* itemCounter = nullptr;

    void SetUp() override {
        CombatFixture::SetUp();
        auto* t = inactive("castleTable");
        table = t->addComponent<infoEnemyCastle>();
        table->prbEnemyCastle.name = "Prefabs/Bosses/EnemyCastle";
        table->prbBossBazoka.name = "Prefabs/Bosses/BossBazoka";
        table->prbBossGatling.name = "Prefabs/Bosses/BossGatling";
        table->prbBossBoom.name = "Prefabs/Bosses/BossBoom";
        table->prbBossWitch.name = "Prefabs/Bosses/BossWitch";
        table->prbBossArcher.name = "Prefabs/Bosses/BossArcher";
        t->setActive(true);
        eventLoadLevel::levelLoad = 1;
        run->timeSetUpBattle = 1.0f;
        run->maxDistanceBullet = 60.0f;
    }

    // The castle, filled from a one-row table; spawning happens at its first frame.
    void buildCastle(typeBoss kind, int count) {
        table->data = {{count, kind}};
        auto* c = inactive("castle", levelRoot);
        c->transform().setPosition({0, 0, 50});
        castle = c->addComponent<castleManager>();
        spawn = w().createObject("posSpawn", &c->transform());
        auto* anchor = w().createObject("enemyAnchor", &c->transform());
        anchor->transform().setLocalPosition({0, 0, -6});
        castle->posSpawn = spawn;
        castle->enemyAnchor = anchor;
        c->setActive(true);
        frames(1);
    }
    engine::GameObject* member(size_t i) { return &spawn->transform().child(i)->gameObject(); }
    enemyCastle* defender(size_t i) { return member(i)->getComponent<enemyCastle>(); }
    bossManager* boss() { return member(0)->getComponent<bossManager>(); }

    // What the boss's death reaches: the prices, the loader's drop and the run screen.
    void buildDeathRewards(int itemsPerBoss) {
        auto* p = inactive("prices");
        auto* prices = p->addComponent<dataPriceUpgrade>();
        prices->countItemBuildOneSpawn = itemsPerBoss;
        dataPriceUpgrade::instance = prices;
        auto* l = inactive("loader"); // never started: it would build a level
        auto* loader = l->addComponent<eventLoadLevel>();
        eventLoadLevel::instance = loader;
        itemDrop = content().instantiate("Prefabs/Bosses/ItemBuaBoss");
        loader->itemBuaBoss = itemDrop;
        auto* ui = inactive("panelGame");
        auto* screen = ui->addComponent<eventPanelGame>();
        itemCounter = w().createObject("txtItemBuild", &ui->transform())->addComponent<engine::Text>();
        screen->txtItemBuild = itemCounter;
        eventPanelGame::instance = screen;
    }

    // Crowd members besides the player, joined and placed in a row.
    void growCrowd(int allies) {
        for (int i = 0; i < allies; ++i) joined({static_cast<float>(i + 1), 0, 0});
    }
};
