#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/SingleInstance.h"

// Steering of the crowd carrier: while the finger is down the crowd runs
// forward and the horizontal drag ("Mouse X") steers it; on release it
// coasts 1.5 units in 0.7 s. During a speed boost it runs without the finger.
class Drag : public engine::Component {
public:
    static constexpr float kAxisToStep = 0.5f;    // "Mouse X" to sideways units
    static constexpr float kMaxStep = 1.1f;       // sideways step cap; beyond it the crowd leans
    static constexpr float kSideLerp = 0.27f;     // share of the step taken per frame
    static constexpr float kCoastDistance = 1.5f;
    static constexpr float kCoastSeconds = 0.7f;

    static inline engine::InstanceSlot<Drag> instance{engine::ClaimStep::WhenCreated};
    // Whether a move to that side is allowed; the side walls clear them.
    static bool isDragLeft;
    static bool isDragRight;

    engine::Ref<engine::Rigidbody> rb;
    bool isRun = false;
    float diff = 0;
    bool isFinishFlash = false;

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
};

inline bool Drag::isDragLeft = engine::keep(Drag::isDragLeft, true, "Drag::isDragLeft");
inline bool Drag::isDragRight = engine::keep(Drag::isDragRight, true, "Drag::isDragRight");
