#pragma once
#include <functional>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Coins that burst out of a reward and fly one by one to the coin counter.
// The flight pays nothing: callers have paid already, and each landing coin
// only redraws the counter from the profile and plays the coin sound.
class eventAniCoint : public engine::Component {
public:
    static inline engine::InstanceSlot<eventAniCoint> instance{engine::ClaimStep::WhenFirstEnabled};
    // What a coin landing in the construction scene does (its controller
    // redraws its coin text and plays its coin sound); unset, nothing.
    static std::function<void()> landedInConstruction;

    engine::Ref<engine::GameObject> cointSmall; // children: the small coins
    engine::Ref<engine::GameObject> cointBig;   // children: the gold chest's big coins
    engine::Ref<engine::GameObject> posEnd;     // the coin counter

    void awake() override;
    void start() override { engine::claimInstance(instance, this); }
    void onDestroy() override;

    // Small coins from a world position (daily reward, spin, gift box).
    void runAniCoint(engine::Vec3 posFirst);
    // The gold chest's big coins, from its coin point in viewport coordinates.
    void runAniCointRuong(engine::Vec3 posFirst);
    // Small coins in the construction scene; the whole group moves to posFirst.
    void runAniCointInConstruction(engine::Vec3 posFirst);

    static void describe(engine::TypeBuilder<eventAniCoint>& t);

private:
    enum class Arrival { Game, Construction };
    // Burst to a random point near where the coin was placed, then straight to posEnd.
    void fly(engine::GameObject& coin, bool outBack, Arrival arrival);
};

inline std::function<void()> eventAniCoint::landedInConstruction = engine::keep(eventAniCoint::landedInConstruction, {}, "eventAniCoint::landedInConstruction");
