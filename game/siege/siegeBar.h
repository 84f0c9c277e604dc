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
// and a tug-of-war bar whose crowd part is the crowd's share of the strength
// still standing on both sides (the members up, at one member's hit points
// each, never more than the pool). A fall on either side moves the bar, so it
// swings both ways in a fight where both sides lose members. Shown from the
// battle's first filled pools; the last state (the loser at 0) stays
// `timeHoldEnd` seconds after the end, then the frame hides. Leaving the level
// hides it at once.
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
    // A side's strength on the field: its members up at `one` hit points
    // each, at most what its pool still holds (a boss is one member whose
    // hit points are the whole pool).
    static float standing(float pool, int members, float one);
    // The crowd's part of the bar: its share of both sides' strength; one
    // half when neither has any.
    static float shareOf(float ally, float enemy);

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
