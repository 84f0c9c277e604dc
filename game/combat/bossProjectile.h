#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/PoolObjectType.h"

// What the five boss projectiles share: they fly by tweens from their
// activation and give themselves back to their pool kind. Giving back
// (or any deactivation) ends the flight and every pending give-back, so a
// projectile taken again is never pulled out of its next flight.
class bossProjectile : public engine::Component {
public:
    void onDisable() override;

protected:
    explicit bossProjectile(PoolObjectType kind) : m_kind(kind) {}

    void giveBack();
    // The first give-back due wins; the others are dropped with it.
    void giveBackAfter(double seconds);
    // A uniformly random crowd member; null without a crowd.
    engine::GameObject* randomMember() const;
    // Whether the run is in its castle battle (the launch condition of some).
    static bool inBattle();
    // The local rotation that faces a world point (for a rotation tween).
    engine::Vec3 eulerFacing(const engine::Vec3& worldPoint) const;

private:
    PoolObjectType m_kind;
};
