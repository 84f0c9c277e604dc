#pragma once
#include <cstdint>
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class GameManager;
class eventBattleWithEnemyInCastle;

// Both sides' strength while the siege's pools drain: each pool as a number
// and a tug-of-war bar whose crowd part is the crowd's share of the steps both
// sides have left at their drains (the side with the larger part is winning).
// Shown from the battle's first filled pools; the last state (the loser at 0)
// stays `timeHoldEnd` seconds after the end, then the frame hides. Leaving the
// level hides it at once.
class siegeBar : public engine::Component {
public:
    static inline engine::InstanceSlot<siegeBar> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::GameObject> frame; // what shows; hidden outside the siege
    engine::Ref<engine::Image> imgAlly;    // horizontal fill from the left: the crowd's share
    engine::Ref<engine::Image> imgCastle;  // the castle's side, under the crowd's fill
    engine::Ref<engine::RectTransform> knob; // sits where the two sides meet
    engine::Ref<engine::Text> txtHpAlly;
    engine::Ref<engine::Text> txtHpEnemy;
    engine::Ref<engine::Text> txtNameEnemy;
    engine::StringId nameCastle{"siege.castle"};
    engine::StringId nameBoss{"siege.boss"};
    float timeHoldEnd = 1.5f;

    void awake() override;
    void start() override;
    void lateUpdate() override;

    bool shown() const;
    // Steps a side lasts at `loss` a step: until its pool is empty, or, for
    // ordinary defenders (`fallsBelow` = one defender's hit points), until it
    // is below one of them, when they all fall together.
    static float stepsLeft(float pool, int loss, float fallsBelow = 0);
    // The crowd's part of the bar: its share of both sides' steps left; one
    // half when neither has any.
    static float shareOf(float allySteps, float enemySteps);

    static void describe(engine::TypeBuilder<siegeBar>& t);

private:
    enum class State { Hidden, Running, Ended };

    void show();
    void hide();
    void redraw(const eventBattleWithEnemyInCastle& battle);
    // Both sides in the shown palette's colours.
    void paint();

    State m_state = State::Hidden;
    engine::Ref<GameManager> m_run; // the level whose siege is shown
    double m_hideAt = 0;
    uint64_t m_paintedRevision = ~uint64_t{0}; // the palette revision last painted
    long long m_shownAlly = -1, m_shownEnemy = -1; // the numbers on screen, redrawn on change
};
