#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// A side wall of the track (solid collider). A crowd member that touches it
// blocks steering toward its side until the player steers away.
class wallMap : public engine::Component {
public:
    void onCollisionEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<wallMap>&) {}
};
