#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// A boost pad: the first crowd member on it starts the speed boost, and the
// pad (its parent object) is gone.
class flashMap : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;

    // Shared with eventObstaclesFlash, which behaves the same.
    static void takePad(engine::Component& pad, engine::Collider& other);

    static void describe(engine::TypeBuilder<flashMap>&) {}
};
