/*
 * Binds the tuning table's fields to content and turns its numbers into hit points, losses and
 * coin payouts. hitPointsOf finds a row through getByType and hands it to hitPoints; the formulas
 * themselves are static and work from their arguments alone.
 */
#include "infoPower.h"

#include <cmath>

void info::describe(engine::TypeBuilder<info>& t) {
    t.field("typeCharacter", &info::typeCharacter)
        .field("dameBase", &info::dameBase)
        .field("hpBase", &info::hpBase)
        .field("armorBase", &info::armorBase)
        .field("rateLevelUpHp", &info::rateLevelUpHp)
        .field("rateLevelUpDame", &info::rateLevelUpDame)
        .field("rateLevelUpArmor", &info::rateLevelUpArmor);
}

void infoPower::describe(engine::TypeBuilder<infoPower>& t) {
    t.field("listInfoPower", &infoPower::listInfoPower)
        .field("speedMapNormal", &infoPower::speedMapNormal)
        .field("speedMapFlash", &infoPower::speedMapFlash)
        .field("speedDrag", &infoPower::speedDrag)
        .field("timeFlash", &infoPower::timeFlash)
        .field("cointGameBonus", &infoPower::cointGameBonus)
        .field("allConstructionBuild", &infoPower::allConstructionBuild)
        .field("hpMinusBase", &infoPower::hpMinusBase)
        .field("ratioHpMinus", &infoPower::ratioHpMinus)
        .field("hpBoosMinusBase", &infoPower::hpBoosMinusBase)
        .field("ratioBossHpMinus", &infoPower::ratioBossHpMinus);
}

// The pointer leads into listInfoPower, so it must not be kept across a change of that list.
const info* infoPower::getByType(character type) const {
    for (const info& row : listInfoPower)
        if (row.typeCharacter == type) return &row;
    return nullptr;
}

// With hpBase 200 and rateLevelUpHp 10, level 3 gives 200 + 200 × 0.1 × 3 = 260; level 0 gives the
// bare base.
float infoPower::hitPoints(const info& row, int level) {
    return row.hpBase + row.hpBase * (row.rateLevelUpHp / 100.0f) * static_cast<float>(level);
}

float infoPower::hitPointsOf(character type, int level) const {
    const info* row = getByType(type);
    return row ? hitPoints(*row, level) : 0.0f;
}

// With base 10, ratio 250 and level 3, 250 / 100 is cut to 2, so the loss is 10 × (2 × 3 + 1) =
// 70.
int infoPower::tickLoss(int base, int ratio, int level) {
    // Only whole hundreds of the ratio count; the wrap of 32-bit arithmetic is
    // kept deliberately out of reach by the table's ranges.
    return base * ((ratio / 100) * level + 1);
}

float infoPower::incomePlus(float cointGift, float raitoPlus, int levelUpMoney) {
    return cointGift * (raitoPlus / 100.0f) * static_cast<float>(levelUpMoney);
}

// The cut comes after the sum, so both fractions count: 10.5 at ratio 50 and level 3 has an extra
// of 15.75 and pays 26 out of 26.25.
int infoPower::income(float cointGift, float raitoPlus, int levelUpMoney) {
    return static_cast<int>(cointGift + incomePlus(cointGift, raitoPlus, levelUpMoney));
}
