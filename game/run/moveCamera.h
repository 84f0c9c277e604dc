#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// The camera rig (the camera's parent): moves forward in step with the crowd
// while the finger is down.
class moveCamera : public engine::Component {
public:
    static inline engine::InstanceSlot<moveCamera> instance{engine::ClaimStep::WhenCreated};

    void awake() override { engine::claimInstance(instance, this); }

    // While button 0 is held: forward by GameManager.speedRun x frame time.
    void eventMoveCameraFoward();
    // Rig to the world origin, camera to its recorded local pose.
    void resetPosParentCamera();

    static void describe(engine::TypeBuilder<moveCamera>& t);
};
