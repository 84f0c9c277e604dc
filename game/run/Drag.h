#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/SingleInstance.h"

// Steering of the crowd carrier: while the finger is down the crowd runs
// forward and the horizontal drag ("Mouse X") steers it; on release it
// coasts 1.5 units in 0.7 s. During a speed boost it runs without the finger.
// With tap to run, a tap (a short press that barely moves) starts the run and
// the next tap stops it; in between a drag steers and its release goes on running.
class Drag : public engine::Component {
public:
    static constexpr float kAxisToStep = 0.5f;    // "Mouse X" to sideways units
    static constexpr float kMaxStep = 1.1f;       // sideways step cap; beyond it the crowd leans
    static constexpr float kSideLerp = 0.27f;     // share of the step taken per frame
    static constexpr float kCoastDistance = 1.5f;
    static constexpr float kCoastSeconds = 0.7f;
    // A tap: released within this long, and this share of the screen's width from where it landed.
    static constexpr double kTapSeconds = 0.35;
    static constexpr float kTapSlopWidths = 0.025f;

    static inline engine::InstanceSlot<Drag> instance{engine::ClaimStep::WhenCreated};
    // Whether a move to that side is allowed; the side walls clear them.
    static bool isDragLeft;
    static bool isDragRight;

    engine::Ref<engine::Rigidbody> rb;
    bool isRun = false;
    float diff = 0;
    bool isFinishFlash = false;
    bool tapRun = false; // tap to run: a tap started the run and no tap has stopped it yet

    // Whether the crowd runs forward now: a finger down, or a run a tap began.
    static bool running(engine::World& world);

    void awake() override { engine::claimInstance(instance, this); }
    void update() override;

    static void describe(engine::TypeBuilder<Drag>& t);

private:
    void normalStep();
    void boostStep();
    void sidewaysRule();
    void movement();
    void coast();
    void block();
    // This frame's release ends the run: any release, or under tap to run a
    // tap that stops a run a tap began (a tap that starts one flips tapRun on).
    bool releaseStops();
    double m_pressTime = 0;
};

inline bool Drag::isDragLeft = engine::keep(Drag::isDragLeft, true, "Drag::isDragLeft");
inline bool Drag::isDragRight = engine::keep(Drag::isDragRight, true, "Drag::isDragRight");
