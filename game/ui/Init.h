#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// Starts the advertising and analytics services when the first scene loads.
class Init : public engine::Component {
public:
    void awake() override;

    static void describe(engine::TypeBuilder<Init>&) {}
};
