#pragma once
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The follow camera: eases toward its target plus an offset while following
// is on (the run HUD switches it), and re-centres the target on the crowd
// whenever the crowd changes.
class cameraController : public engine::Component {
public:
    static inline engine::InstanceSlot<cameraController> instance{engine::ClaimStep::WhenCreated};

    engine::Ref<engine::GameObject> target;
    float smoothSpeed = 0.125f; // fraction of the remaining distance per frame
    engine::Vec3 offset{0.0f};
    bool isFollow = false;
    engine::Vec3 posFirst{0.0f};
    engine::Quat quaternionFirst{1, 0, 0, 0};
    std::vector<float> listSortPosX;
    std::vector<float> listSortPosZ;

    void awake() override;
    void lateUpdate() override;

    // Back to the local pose recorded at creation.
    void resetPosition();
    // Target to (median member's x, its own y, rearmost member's z). The
    // argument (where the change happened) does not enter the computation.
    void updateTargetFollow(float posZDied);

    static void describe(engine::TypeBuilder<cameraController>& t);
};
