#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "game/core/character.h"
#include "game/core/info.h"

// The run's tuning numbers and the formulas that combine them with levels.
class infoPower : public engine::Component {
public:
    static inline engine::InstanceSlot<infoPower> instance{engine::ClaimStep::WhenCreated};

    std::vector<info> listInfoPower;
    float speedMapNormal = 0;
    float speedMapFlash = 0;
    float speedDrag = 0;
    float timeFlash = 0;
    int cointGameBonus = 0;
    int allConstructionBuild = 0;
    int hpMinusBase = 0;
    int ratioHpMinus = 0;
    int hpBoosMinusBase = 0;
    int ratioBossHpMinus = 0;

    void awake() override { engine::claimInstance(instance, this); }

    // First row of that kind, or null.
    const info* getByType(character type) const;

    // hpBase + hpBase × (rateLevelUpHp / 100) × level, in single precision.
    static float hitPoints(const info& row, int level);
    // Hit points of a kind at a level; 0 when the table has no such row.
    float hitPointsOf(character type, int level) const;
    // base × ((ratio div 100) × level + 1), 32-bit integers.
    static int tickLoss(int base, int ratio, int level);
    int normalLoss(int levelMinusHp) const { return tickLoss(hpMinusBase, ratioHpMinus, levelMinusHp); }
    int bossLoss(int levelMinusHp) const { return tickLoss(hpBoosMinusBase, ratioBossHpMinus, levelMinusHp); }
    // The extra of a result panel's payout: cointGift × (raitoPlus / 100) × levelUpMoney,
    // in single precision and in that order. The base is a float (10.5 is a base).
    static float incomePlus(float cointGift, float raitoPlus, int levelUpMoney);
    // Coins a result panel pays: cointGift + the extra, truncated toward zero.
    static int income(float cointGift, float raitoPlus, int levelUpMoney);

    static void describe(engine::TypeBuilder<infoPower>& t);
};
