#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/view/Camera.h"

namespace engine {

// Turns its object to face a camera (`camera`, or the main camera) at the
// end of every frame, after the cameras have moved: the object takes the
// camera's rotation, so a world-space canvas on it reads upright and
// unmirrored. With uprightOnly it turns about the world's y axis only.
class FaceCamera : public Component {
public:
    Ref<Camera> camera;
    bool uprightOnly = false;

    static void describe(TypeBuilder<FaceCamera>& t);

    void face();

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
