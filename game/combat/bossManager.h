#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/typeBoss.h"

// A castle boss: shows its hit points on a floating bar, walks to its slot,
// attacks through its clip's launch events, dances when the crowd is wiped
// out and, killed by the siege, drops a build item.
class bossManager : public engine::Component {
public:
    static inline engine::InstanceSlot<bossManager> instance{engine::ClaimStep::WhenFirstEnabled};

    engine::Ref<engine::Animator> aniBoss;
    engine::Ref<engine::GameObject> shooting; // what crowd guns aim at
    float hp = 0;
    float rateHp = 0;
    bool isWin = false;
    engine::Ref<engine::Canvas> canvasBoss;
    engine::Ref<engine::Text> txtHp;
    engine::Ref<engine::Image> imgBarHp;
    engine::Ref<engine::GameObject> fxWitch;

    void start() override;
    void update() override;

    void moveSetUpBattle(engine::Vec3 posBattle);
    void eventDied();
    void winAni();

    // The level row's boss kind (the castle's row for the level now built).
    typeBoss kind() const { return m_kind; }

    // The starting hit points as the bar's number shows them: rounded to the
    // nearest whole number, halves to the even neighbour.
    static std::string hpText(float hp);

    static void describe(engine::TypeBuilder<bossManager>& t);

private:
    void waitDied();

    typeBoss m_kind = typeBoss::Enemy;
    bool m_died = false;
};
