/*
 * Holds the upgrade price table as a single registered component. A price is asked for by kind
 * through priceOf, or worked out with price from a row already found by getByType.
 */
#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "game/core/priceRatio.h"
#include "game/core/productUpgrade.h"

// One price row per upgrade kind.
class menuUpgrade : public engine::Component {
public:
    static inline engine::InstanceSlot<menuUpgrade> instance{engine::ClaimStep::WhenCreated};

    std::vector<priceRatio> listPrice;

    void awake() override { engine::claimInstance(instance, this); }

    const priceRatio* getByType(productUpgrade type) const;
    // priceBase × (ratio div 100) × (level + 1), 32-bit integers; 0 without a row.
    int priceOf(productUpgrade type, int currentLevel) const;
    // currentLevel is the level before the purchase, so level 0 already costs one full step.
    static int price(const priceRatio& row, int currentLevel);

    static void describe(engine::TypeBuilder<menuUpgrade>& t);
};
